#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

class StateScope;

// The seven commands of the keyboard shortcuts. Managers are read when a command runs.
class ShellCommands : public QObject {
    Q_OBJECT

public:
    explicit ShellCommands(StateScope& scope, QObject* parent = nullptr);

    // On the search page: leave full-window mode if it is on, else step back. Elsewhere:
    // leave full-window mode, set the search's audio type from the page, open the search.
    void search();
    void settings();
    void back();
    void toggleFullWindow();
    void playPause();
    // A station: play a similar one; anything else: the next in the queue.
    void playNext();
    // A station: skip to the live stream; anything else: the previous in the queue.
    void playPrevious();

private:
    void leaveFullWindow();
    QCoro::Task<void> playSimilarStation();

    StateScope& scope_;
};
