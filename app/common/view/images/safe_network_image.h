#pragma once

#include "common/view/images/box_fit.h"
#include "common/view/images/image_size_rules.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QVariantAnimation;
class ServiceRegistry;

// The one view through which remote pictures are drawn. It shows the fall-back at once for
// an empty address, an address that keeps failing, or one that is not http or https with a
// host; otherwise it loads the picture through ImageCache at the size it is shown, shows the
// placeholder meanwhile and fades the picture in, and shows the fall-back when the load fails.
class SafeNetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class Phase { fallBack, loading, loaded };

    struct Params {
        QString url;
        std::optional<BoxFit> fit;
        // Taken over by the view; null: a progress indicator / the missing-image icon.
        QWidget* placeholder = nullptr;
        QWidget* fallBackIcon = nullptr;
        std::optional<double> height, width;
        std::optional<int> memCacheHeight, memCacheWidth;
        // Called once per successful load with the loaded picture.
        std::function<void(const QImage&)> onImageLoaded;
        // The display's pixel ratio when known; by default the primary screen's.
        std::optional<double> pixelRatio;
    };

    // Loads through the registry's ImageCache; without one, the fall-back shows.
    SafeNetworkImage(ServiceRegistry& services, Params params, QWidget* parent = nullptr);
    ~SafeNetworkImage() override;

    Phase phase() const { return phase_; }
    const QImage& image() const { return image_; }
    // The memory-cache size asked of the cache.
    const ImagePixelSize& requestSize() const { return requestSize_; }
    QWidget* fallBackView() const { return fallBack_; }
    QWidget* placeholderView() const { return placeholder_; }

    QSize sizeHint() const override;

    // Whether the fall-back is shown at once, without any network access: an empty address,
    // one that keeps failing, or one that parses but is not http or https with a host.
    static bool refusedAtOnce(const QString& url);
    static void logFailure(const QString& url, std::exception_ptr error);

Q_SIGNALS:
    void phaseChanged(SafeNetworkImage::Phase phase);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFallBack();
    void showLoaded(const QImage& image, bool animate);
    void setPhase(Phase phase);
    void layoutChildren();

    Params params_;
    Phase phase_ = Phase::loading;
    ImagePixelSize requestSize_;
    QImage image_;
    QPointer<QWidget> placeholder_;
    QPointer<QWidget> fallBack_;
    double opacity_ = 1.0;
    QVariantAnimation* fade_ = nullptr;
};
