#pragma once

#include "platform/state/watch.h"
#include "podcasts/manager/download_manager.h"

#include <QEasingCurve>
#include <QToolButton>

class QVariantAnimation;

// The side panel's header button for the downloads of this run: hidden while there was none,
// pulsing in the primary colour while any runs (opacity 0.5 to 1.0 and back, 1 s each way,
// easing in and out), still in the on-surface colour otherwise. It opens RecentDownloads.
class RecentDownloadsButton : public QToolButton {
    Q_OBJECT
public:
    enum class Mode { hidden, pulsing, still };
    static constexpr int pulseMs = 1000;
    static constexpr double lowOpacity = 0.5;

    explicit RecentDownloadsButton(QWidget* parent = nullptr);

    // The mode for a downloads state; none counts as no downloads at all.
    static Mode modeFor(const DownloadManagerState* state);
    Mode mode() const { return mode_; }
    double iconOpacity() const { return opacity_; }
    bool isPulseRunning() const;
    // The icon's opacity `elapsedMs` into a pulse.
    static double pulseOpacity(int elapsedMs);

    QSize sizeHint() const override { return {34, 34}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Watch<DownloadManager> downloads_;
    Mode mode_ = Mode::hidden;
    double opacity_ = 1.0;
    QVariantAnimation* pulse_;
};
