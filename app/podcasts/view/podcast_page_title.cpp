/*
 * Shows a podcast's name, cut to the room it has, and paints a dot after it while the feed is
 * among the marked ones. Changes of the name and of the marks both lead to refresh(), which sets
 * the label, the dot's flag and the margin that keeps room for it; paintEvent() then only reads
 * that flag.
 */
#include "podcasts/view/podcast_page_title.h"

#include "common/view/build_context_x.h"
#include "common/view/controls/elided_label.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

PodcastPageTitle::PodcastPageTitle(StateScope& scope, QString feedUrl, QWidget* parent)
    : QWidget(parent), feedUrl_(std::move(feedUrl)) {
    setObjectName(u"podcastPageTitle"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Cut with an ellipsis: a long name must not push the side panel's entry past its edge.
    label_ = new ElidedLabel(this);
    label_->setObjectName(u"pageTitle"_s);
    row->addWidget(label_);
    info_ = scope.watch(podcastShortInfoManagerProvider(feedUrl_), [this] { refresh(); });
    marks_ = scope.watch(podcastUpdatedFeedsManagerProvider, [this] { refresh(); });
    refresh();
}

QString PodcastPageTitle::titleFor(const std::optional<PodcastShortInfo>& info) {
    // Names are decoded where they enter: shown as stored, "<templates>" included.
    if (info && info->name && !info->name->isEmpty()) return *info->name;
    return AppLocalizations::of().podcast();
}

QString PodcastPageTitle::text() const {
    // Gives the name uncut, even when the label shows it with an ellipsis.
    return label_->fullText();
}

void PodcastPageTitle::refresh() {
    const auto* info = info_.state().valueOrNull();
    label_->setFullText(titleFor(info ? *info : std::nullopt));
    const auto* marked = marks_.state().valueOrNull();
    badge_ = marked && marked->contains(feedUrl_);
    // The text keeps room for the dot.
    layout()->setContentsMargins(0, 0, badge_ ? badgeSpace : 0, 0);
    // This widget paints the dot itself, so a change of the flag needs a repaint even when the
    // label's text stays the same.
    update();
}

void PodcastPageTitle::paintEvent(QPaintEvent*) {
    if (!badge_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BuildContextX::colorScheme().primary);
    const QRect text = label_->geometry();
    // The dot lies in the margin kept by refresh(). For a label 100 wide at x = 0, right() is 99,
    // so the dot spans 101 to 107 and stays within the 110 of label and margin.
    painter.drawEllipse(QRectF(text.right() + 2, text.top() + 2, 6, 6));
}
