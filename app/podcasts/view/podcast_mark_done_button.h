#pragma once

#include "platform/state/watch.h"
#include "player/manager/audio_progress_manager.h"

#include <QString>
#include <QToolButton>

class PodcastIconButtonProgress;
class StateScope;

// A page-wide progress action of a podcast page: changes every episode that passes the
// page's filters, not only the ones scrolled into the list. Disabled, with the busy ring,
// while a progress change runs.
class PodcastProgressButton : public QToolButton {
    Q_OBJECT
public:
    bool showsBusyRing() const;

    // The episodes a page-wide progress action changes: all filtered ones (none while the
    // list loads).
    static QList<Audio> episodesToChange(StateScope& scope, const QString& feedUrl);

protected:
    // `done`: marks the episodes as listened to; otherwise clears their progress.
    PodcastProgressButton(StateScope& scope, QString feedUrl, bool done, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    StateScope& scope_;
    QString feedUrl_;
    Watch<AudioProgressManager> progress_;
    PodcastIconButtonProgress* busy_;
};

// The podcast page's "Mark all episodes as done".
class PodcastMarkDoneButton : public PodcastProgressButton {
    Q_OBJECT
public:
    PodcastMarkDoneButton(StateScope& scope, QString feedUrl, QWidget* parent = nullptr);
};
