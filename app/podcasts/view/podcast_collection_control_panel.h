#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QWidget;
class StateScope;

// The collection's two chips, "New Episodes" and "Downloads only", selected while their
// filter is on and disabled while an update check runs. Switching one on switches the other
// off; switching "New Episodes" on first starts the update check (`startCheck`, which may
// ask before it runs and is not waited for).
class PodcastCollectionControlPanel : public QWidget {
    Q_OBJECT
public:
    PodcastCollectionControlPanel(StateScope& scope, bool updatesOnly, bool downloadsOnly,
                                  bool checkRunning, std::function<void()> startCheck,
                                  QWidget* parent = nullptr);

    const QList<QAbstractButton*>& chips() const { return chips_; }

    // What a tap on chip `index` (0 new episodes, 1 downloads only) does to the two filters.
    static void tap(StateScope& scope, int index, std::function<void()> startCheck);

private:
    QList<QAbstractButton*> chips_;
};
