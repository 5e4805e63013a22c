#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;

// The desktop's pull-down: wheel or touchpad scrolling up while the scroll area already shows
// its top. Once the scrolling past the top adds up to `threshold` (in eighths of a degree, the
// wheel's unit; a touchpad's pixels count double), `onPull` runs once; the next pull needs a
// pause of scrolling or a scroll down first. Installs itself on the area's viewport.
class OverscrollPullDown : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultThreshold = 240;  // two notches of a wheel
    static constexpr int pauseMs = 400;

    OverscrollPullDown(QAbstractScrollArea* area, std::function<void()> onPull,
                       int threshold = defaultThreshold);

    // The scrolling past the top so far, for a pull that is not yet complete.
    int pulled() const { return pulled_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QAbstractScrollArea> area_;
    std::function<void()> onPull_;
    int threshold_;
    int pulled_ = 0;
    bool fired_ = false;
    QElapsedTimer sinceLast_;
};
