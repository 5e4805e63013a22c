/*
 * Mirrors the stored artist in a label, as plain text so that markup in a name is shown literally.
 * The label is empty while the info is loading, not stored or without an artist.
 */
#include "podcasts/view/podcast_page_sub_title.h"

#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

PodcastPageSubTitle::PodcastPageSubTitle(StateScope& scope, QString feedUrl, QWidget* parent)
    : QLabel(parent) {
    setObjectName(u"podcastPageSubTitle"_s);
    setTextFormat(Qt::PlainText);
    auto refresh = [this] {
        const auto* info = info_.state().valueOrNull();
        setText(info && *info ? (*info)->artist.value_or(QString()) : QString());
    };
    info_ = scope.watch(podcastShortInfoManagerProvider(feedUrl), refresh);
    refresh();
}
