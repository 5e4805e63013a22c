/*
 * Keeps a small rounded podcast picture in step with the stored short info. Each info change calls
 * refresh(), which compares the image address with the one last shown and replaces the content
 * widget only when it differs.
 */
#include "podcasts/view/podcast_page_side_bar_icon.h"

#include "common/view/icons/iconz.h"
#include "common/view/images/safe_network_image.h"
#include "common/view/images/side_bar_fall_back_image.h"
#include "platform/state/state_scope.h"

#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PodcastPageSideBarIcon::PodcastPageSideBarIcon(StateScope& scope, QString feedUrl, QWidget* parent)
    : QWidget(parent), services_(scope.services()) {
    setObjectName(u"podcastPageSideBarIcon"_s);
    setFixedSize(side, side);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, side, side), 5, 5);
    // One mask is enough because the size is fixed; it also cuts the corners of whatever content
    // is placed later.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
    info_ = scope.watch(podcastShortInfoManagerProvider(feedUrl), [this] { refresh(); });
    refresh();
}

void PodcastPageSideBarIcon::refresh() {
    const auto* info = info_.state().valueOrNull();
    std::optional<QString> url = info && *info ? (*info)->imageUrl : std::nullopt;
    // An empty address becomes none, so a change between the two does not rebuild the view.
    if (url && url->isEmpty()) url.reset();
    // shown_ marks the first run. Without it a podcast with no address would equal the initial
    // empty shownUrl_ and never get its fall-back box.
    if (shown_ && url == shownUrl_) return;
    shown_ = true;
    shownUrl_ = url;
    if (content_) content_->deleteLater();
    if (!url) {
        content_ = new SideBarFallBackImage(Iconz::podcast());
    } else {
        // A function, not one widget, because the placeholder and the failure icon each need their
        // own.
        auto glyph = [] { return new SideBarFallBackImage(Iconz::podcast()); };
        SafeNetworkImage::Params params;
        params.url = *url;
        params.fit = BoxFit::fitHeight;
        params.height = side;
        params.width = side;
        params.memCacheHeight = cacheSide;
        params.memCacheWidth = cacheSide;
        params.placeholder = glyph();
        params.fallBackIcon = glyph();
        content_ = new SafeNetworkImage(services_, std::move(params));
    }
    layout()->addWidget(content_);
}
