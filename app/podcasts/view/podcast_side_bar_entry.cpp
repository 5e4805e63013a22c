/*
 * Makes the three parts of a podcast's side-panel entry: title, subtitle and picture. Each is a
 * separate widget that watches the root scope for the feed's short info and refreshes itself, so
 * none depends on the others. The title also follows the update marks and paints a dot for them.
 * The picture loads its image through the image cache and shows a fall-back child until the image
 * is there.
 */
#include "podcasts/view/podcast_side_bar_entry.h"

#include "common/service/image_cache.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/image_painter.h"
#include "common/view/images/safe_network_image.h"
#include "common/view/images/side_bar_fall_back_image.h"
#include "common/view/theme/theme_controller.h"
#include "extensions/string_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

using namespace Qt::StringLiterals;

QWidget* PodcastSideBarEntry::title(const QString& feedUrl) {
    return new PodcastSideBarTitle(feedUrl);
}

QWidget* PodcastSideBarEntry::subtitle(const QString& feedUrl) {
    return new PodcastSideBarSubtitle(feedUrl);
}

PodcastSideBarSubtitle::PodcastSideBarSubtitle(const QString& feedUrl, QWidget* parent) : QLabel(parent) {
    setObjectName(u"podcastSideBarSubtitle"_s);
    setTextFormat(Qt::PlainText);
    info_ = StateScope::root().watch(podcastShortInfoManagerProvider(feedUrl), [this] { refresh(); });
    refresh();
}

void PodcastSideBarSubtitle::refresh() {
    const auto* info = info_.state().valueOrNull();
    // Loading, not stored and no artist all give an empty text.
    setText(info && info->has_value() ? (*info)->artist.value_or(QString()) : QString());
}

QWidget* PodcastSideBarEntry::icon(const QString& feedUrl) {
    return new PodcastSideBarPicture(feedUrl);
}

PodcastSideBarTitle::PodcastSideBarTitle(QString feedUrl, QWidget* parent)
    : QWidget(parent), feedUrl_(std::move(feedUrl)), label_(new QLabel(this)) {
    setObjectName(u"podcastSideBarTitle"_s);
    label_->setTextFormat(Qt::PlainText);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label_, 1);
    StateScope& scope = StateScope::root();
    info_ = scope.watch(podcastShortInfoManagerProvider(feedUrl_), [this] { refresh(); });
    marks_ = scope.watch(podcastUpdatedFeedsManagerProvider, [this] { refresh(); });
    refresh();
}

QString PodcastSideBarTitle::text() const {
    return label_->text();
}

void PodcastSideBarTitle::refresh() {
    const auto* info = info_.state().valueOrNull();
    const std::optional<QString> name = info && info->has_value() ? (*info)->name : std::nullopt;
    // HTML references are decoded here, so "A &amp; B" reads "A & B"; the plain text format set on
    // the label then keeps any resulting tag literal. A missing or empty name gives the general
    // word.
    label_->setText(name && !name->isEmpty() ? NullableStringX::unEscapeHtml(*name)
                                             : AppLocalizations::of().podcast());
    const auto& marks = marks_.state();
    // An error state counts as no marks, even if it still holds a value, so the dot goes away.
    const auto* marked = marks.hasError() ? nullptr : marks.valueOrNull();
    badge_ = marked && marked->contains(feedUrl_);
    // Room for the dot at the end.
    layout()->setContentsMargins(0, 0, badge_ ? 10 : 0, 0);
    update();
}

void PodcastSideBarTitle::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!badge_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeController::current().colorScheme.primary);
    // The dot spans from width - 7.5 to width - 0.5, inside the margin of 10. At a width of 200
    // that is 192.5 to 199.5, while the label ends at 190.
    painter.drawEllipse(QPointF(width() - 4, height() / 2.0), 3.5, 3.5);
}

PodcastSideBarPicture::PodcastSideBarPicture(QString feedUrl, QWidget* parent)
    : QWidget(parent),
      feedUrl_(std::move(feedUrl)),
      fallBack_(new SideBarFallBackImage(Iconz::podcast(), std::nullopt, side, side, this)) {
    setObjectName(u"podcastSideBarPicture"_s);
    setFixedSize(side, side);
    // The fall-back is a child without a layout, so it is placed by hand over the whole square. It
    // covers what paintEvent() draws until it is hidden.
    fallBack_->setGeometry(rect());
    info_ = StateScope::root().watch(podcastShortInfoManagerProvider(feedUrl_), [this] { refresh(); });
    refresh();
}

void PodcastSideBarPicture::refresh() {
    const auto* info = info_.state().valueOrNull();
    const QString url = info && info->has_value() ? (*info)->imageUrl.value_or(QString()) : QString();
    // Info changes that keep the address cause no new load. This also holds after a failed load:
    // the fall-back stays until the address changes.
    if (url == loadedUrl_) return;
    // Recorded before the load starts, since the running load compares against it. The old image
    // is dropped here too, so a new podcast picture never appears with the former one behind it.
    loadedUrl_ = url;
    image_ = QImage();
    fallBack_->show();
    update();
    auto& registry = ServiceRegistry::instance();
    // In these cases the fall-back shown above stays. The registration check has to come before
    // the cache is fetched from the registry below.
    if (url.isEmpty() || SafeNetworkImage::refusedAtOnce(url) || !registry.isRegistered<ImageCache>())
        return;
    // Asks for twice the side in each direction, so the picture has detail to spare on dense
    // screens.
    const ImagePixelSize size{2 * side, 2 * side};
    QPointer<PodcastSideBarPicture> self(this);
    // The lambda captures nothing and gets all it needs as parameters, which the coroutine keeps
    // across the wait.
    detachLogged(
        [](Future<QImage> future, QPointer<PodcastSideBarPicture> self, QString url) -> QCoro::Task<void> {
            try {
                QImage image = co_await future;
                // The widget may be gone, or may want another picture by now. If the address
                // changed from A to B during the load, A's late result is dropped here and B's own
                // load fills the square.
                if (!self || self->loadedUrl_ != url) co_return;
                self->image_ = std::move(image);
                // Without this the opaque child would go on hiding the painted image.
                self->fallBack_->hide();
                self->update();
            } catch (...) {
                SafeNetworkImage::logFailure(url, std::current_exception());
            }
        }(registry.get<ImageCache>()->load(url, size), self, url),
        u"PodcastSideBarPicture"_s);
}

void PodcastSideBarPicture::paintEvent(QPaintEvent*) {
    // Nothing is drawn before an image is there; the fall-back child fills the square then.
    if (image_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 5, 5);
    // The clip rounds the painted image only. It has to be set before the image is drawn.
    painter.setClipPath(clip);
    ImagePainter::paint(painter, QRectF(rect()), image_, BoxFit::fitHeight);
}
