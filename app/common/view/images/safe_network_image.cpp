#include "common/view/images/safe_network_image.h"

#include "common/service/image_cache.h"
#include "common/util/failed_image_urls.h"
#include "common/view/controls/progress.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/image_painter.h"
#include "common/view/images/missing_image_icon.h"
#include "platform/logger.h"
#include "platform/service_registry.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;

namespace {

std::optional<double> screenRatio() {
    if (auto* screen = QGuiApplication::primaryScreen()) return screen->devicePixelRatio();
    return std::nullopt;
}

}  // namespace

bool SafeNetworkImage::refusedAtOnce(const QString& url) {
    if (url.isEmpty() || FailedImageUrls::contains(url)) return true;
    const QUrl parsed(url);
    // An address that does not parse goes on to the loader and fails there.
    if (!parsed.isValid()) return false;
    // Only http and https with a host: a file: or other address could make us read local
    // files or start other handlers.
    return !ImageCache::isLoadableAddress(url);
}

SafeNetworkImage::SafeNetworkImage(ServiceRegistry& services, Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
    setAttribute(Qt::WA_TranslucentBackground);
    if (params_.width && params_.height) {
        setFixedSize(qRound(*params_.width), qRound(*params_.height));
    } else if (params_.width) {
        setFixedWidth(qRound(*params_.width));
    } else if (params_.height) {
        setFixedHeight(qRound(*params_.height));
    }

    fallBack_ = params_.fallBackIcon;
    if (!fallBack_) {
        const int iconSize = params_.height ? qRound(*params_.height * 0.7) : 24;
        fallBack_ = new MissingImageIcon(iconSize);
    }
    fallBack_->setParent(this);
    fallBack_->hide();

    const ImagePixelSize decode =
        ImageSizeRules::decodeSize(params_.width, params_.height, params_.fit,
                                   params_.pixelRatio ? params_.pixelRatio : screenRatio());
    requestSize_ =
        ImageSizeRules::memCacheSize(params_.memCacheWidth, params_.memCacheHeight, decode);

    // Without the image service (a test that does not need one) there is nothing to load.
    if (refusedAtOnce(params_.url) || !services.isRegistered<ImageCache>()) {
        showFallBack();
        return;
    }

    const std::shared_ptr<ImageCache> images = services.get<ImageCache>();
    ImageCache& cache = *images;
    if (auto image = cache.cached(params_.url, requestSize_)) {
        showLoaded(*image, false);
        return;
    }

    placeholder_ = params_.placeholder;
    if (!placeholder_) {
        auto* spinner = new Progress;
        spinner->setStrokeWidth(3);
        if (params_.height) spinner->setFixedSize(qRound(*params_.height), qRound(*params_.height));
        placeholder_ = spinner;
    }
    placeholder_->setParent(this);
    placeholder_->show();
    setPhase(Phase::loading);
    layoutChildren();

    QPointer<SafeNetworkImage> self(this);
    Future<QImage> future = cache.load(params_.url, requestSize_);
    [](Future<QImage> f, QPointer<SafeNetworkImage> self, QString url) -> QCoro::Task<void> {
        try {
            QImage image = co_await f;
            if (self) self->showLoaded(image, true);
        } catch (...) {
            logFailure(url, std::current_exception());
            if (self) self->showFallBack();
        }
    }(future, self, params_.url);
}

SafeNetworkImage::~SafeNetworkImage() = default;

QSize SafeNetworkImage::sizeHint() const {
    const int w = params_.width ? qRound(*params_.width) : 0;
    const int h = params_.height ? qRound(*params_.height) : 0;
    if (w && h) return {w, h};
    if (phase_ == Phase::loaded && !image_.isNull()) {
        const QSize s = image_.size();
        if (w) return {w, s.width() ? s.height() * w / s.width() : h};
        if (h) return {s.height() ? s.width() * h / s.height() : w, h};
        return s;
    }
    return {w ? w : 24, h ? h : 24};
}

void SafeNetworkImage::setPhase(Phase phase) {
    if (phase_ == phase) return;
    phase_ = phase;
    Q_EMIT phaseChanged(phase);
}

void SafeNetworkImage::showFallBack() {
    if (placeholder_) placeholder_->hide();
    image_ = {};
    if (fallBack_) fallBack_->show();
    phase_ = Phase::loading;  // so that the change below is always reported
    setPhase(Phase::fallBack);
    layoutChildren();
    update();
}

void SafeNetworkImage::showLoaded(const QImage& image, bool animate) {
    image_ = image;
    if (fallBack_) fallBack_->hide();
    if (placeholder_) placeholder_->hide();
    if (animate) {
        opacity_ = 0;
        fade_ = new QVariantAnimation(this);
        fade_->setDuration(500);
        fade_->setStartValue(0.0);
        fade_->setEndValue(1.0);
        fade_->setEasingCurve(QEasingCurve::InQuad);
        connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            opacity_ = v.toDouble();
            update();
        });
        fade_->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        opacity_ = 1;
    }
    setPhase(Phase::loaded);
    updateGeometry();
    update();
    if (params_.onImageLoaded) params_.onImageLoaded(image_);
}

void SafeNetworkImage::resizeEvent(QResizeEvent*) {
    layoutChildren();
}

void SafeNetworkImage::layoutChildren() {
    for (QWidget* child : {placeholder_.data(), fallBack_.data()}) {
        if (!child) continue;
        QSize s = child->sizeHint().boundedTo(size());
        if (child->minimumSize() == child->maximumSize()) s = child->minimumSize();
        if (child == fallBack_ && params_.fallBackIcon) s = size();
        QRect r(QPoint(), s);
        r.moveCenter(rect().center());
        child->setGeometry(r);
    }
}

void SafeNetworkImage::paintEvent(QPaintEvent*) {
    if (phase_ != Phase::loaded || image_.isNull()) return;
    QPainter p(this);
    p.setOpacity(opacity_);
    ImagePainter::paint(p, rect(), image_, params_.fit.value_or(BoxFit::scaleDown));
}

void SafeNetworkImage::logFailure(const QString& url, std::exception_ptr error) {
    Logger::w(u"Failed to load image: "_s + url + u", error: "_s + u"Unknown error occurred: "_s +
                  Logger::describe(error),
              u"SafeNetworkImage"_s);
}
