#pragma once

#include <QObject>

#include <qcoro/qcorotask.h>

class QWidget;
class StateScope;

// The seven commands of the keyboard shortcuts. Managers are read when a command runs.
class ShellCommands : public QObject {
    Q_OBJECT

public:
    explicit ShellCommands(StateScope& scope, QObject* parent = nullptr);

    // On the search page: leave full-window mode if it is on and put the cursor in the search
    // field; step back only when the cursor is there already. Elsewhere: leave full-window
    // mode, set the search's audio type from the page in sight, open the search.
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
    // Puts the cursor in the visible search field under `window`, all its text selected;
    // false when there is none or it has the cursor already.
    static bool focusSearchField(QWidget* window);
    QCoro::Task<void> playSimilarStation();

    StateScope& scope_;
};
