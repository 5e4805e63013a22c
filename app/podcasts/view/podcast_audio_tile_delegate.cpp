/*
 * Paints the rows of an episode list and reports their heights. sizeHint() and paint() both ask
 * the list's model whether the row is the loading row; for an episode, the height follows the
 * model's expansion and the picture comes from the PodcastAudioTile the list supplies. paintTile()
 * takes its rectangles from PodcastAudioTile::layout(), draws the header and then, if the tile is
 * at all open, the clipped body. The spinners share phase_, so they turn in step.
 */
#include "podcasts/view/podcast_audio_tile_delegate.h"

#include "common/view/build_context_x.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/tile_image_loader.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/widget_x.h"
#include "extensions/html_entities.h"
#include "podcasts/view/episode_mark_down_button.h"
#include "podcasts/view/podcast_episode_list_model.h"
#include "podcasts/view/podcast_episode_reset_progress_button.h"
#include "podcasts/view/podcast_icon_button_progress.h"
#include "podcasts/view/podcast_tile_progress.h"
#include "podcasts/view/sliver_podcast_page_list.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextDocumentFragment>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

// Done episodes are marked in this green, whatever the theme.
const QColor kPodcastDoneGreen(0x4C, 0xAF, 0x50);

// Replaces the colour's alpha rather than multiplying it, on a copy, so the scheme's own colour is
// unchanged.
QColor podcastWithAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

}  // namespace

// The list is also the Qt parent and deletes this delegate with itself. The image loader is kept
// as a plain pointer and must stay valid while rows are painted.
PodcastAudioTileDelegate::PodcastAudioTileDelegate(SliverPodcastPageList* list,
                                                   TileImageLoader* images)
    : QStyledItemDelegate(list), list_(list), images_(images) {}

QSize PodcastAudioTileDelegate::sizeHint(const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    const auto* model = list_->listModel();
    if (model->isLoadingRow(index.row())) return {option.rect.width(), loadingRowHeight};
    const Audio* episode = model->episodeAt(index.row());
    // A row without an episode, or an episode without a url to look its expansion up by, counts as
    // closed and is 70 high.
    const double open = episode && episode->url() ? model->expansion(*episode->url()) : 0.0;
    return {option.rect.width(), PodcastAudioTile::rowHeight(open)};
}

void PodcastAudioTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const int row = index.row();
    // Comes before the loading check, so the list hears of the loading row being painted as well
    // as of the episodes.
    list_->rowPainted(row);
    const auto* model = list_->listModel();
    const ColorScheme& scheme = BuildContextX::colorScheme();
    if (model->isLoadingRow(row)) {
        const QRect spinner(option.rect.center().x() - 12, option.rect.top() + 24, 24, 24);
        PodcastIconButtonProgress::paint(painter, QRectF(spinner), phase_, scheme.primary);
        return;
    }
    paintTile(painter, option.rect, list_->tileAt(row), painter->device()->devicePixelRatioF(),
              option.direction);
}

void PodcastAudioTileDelegate::paintAction(QPainter* painter, const QRect& rect,
                                           const IconData& data, const QColor& color, bool selected,
                                           qreal dpr) const {
    // The disc changes the painter's pen and brush and does not put them back, so text drawn after
    // an action needs its own setPen().
    if (selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(podcastWithAlpha(BuildContextX::colorScheme().onSurface, 0.08));
        painter->drawEllipse(rect);
    }
    const int size = 20;
    // QRect::center() rounds down for even sizes, which the + 1 makes up for: a button 36 wide at
    // 0 has its centre at 17, so the icon starts at 17 - 10 + 1 = 8 and leaves 8 on either side.
    const QRect target(rect.center().x() - size / 2 + 1, rect.center().y() - size / 2 + 1, size,
                       size);
    painter->drawPixmap(target, icons_.pixmap(data, size, color, dpr));
}

void PodcastAudioTileDelegate::paintTile(QPainter* painter, const QRect& rect,
                                         const PodcastAudioTile& tile, qreal dpr,
                                         Qt::LayoutDirection direction) const {
    const ColorScheme& scheme = BuildContextX::colorScheme();
    const TextTheme& text = BuildContextX::textTheme();
    const auto parts = PodcastAudioTile::layout(rect, tile, direction);
    // Paired with the restore() at the end, which undoes the fonts, pens and the body's clip. An
    // early return in between would carry them into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // Play button: a translucent filled circle, the glyph and the ring over it.
    painter->setPen(Qt::NoPen);
    painter->setBrush(podcastWithAlpha(scheme.onSurface, 0.08));
    painter->drawEllipse(parts.play);
    // Both flags are needed: a current episode that is paused shows the play glyph again.
    const bool showPause = tile.isCurrent && tile.isPlaying;
    const int glyph = 20;
    QRect glyphRect(parts.play.center().x() - glyph / 2 + 1,
                    parts.play.center().y() - glyph / 2 + 1, glyph, glyph);
    // The Apple-style play glyph sits left of its box.
    if (!showPause && Iconz::iconSetIndex() == 1) glyphRect.translate(3, 0);
    painter->drawPixmap(glyphRect, icons_.pixmap(showPause ? Iconz::pause() : Iconz::playFilled(),
                                                 glyph, scheme.onSurface, dpr));
    PodcastTileProgress::paint(painter, QRectF(parts.play).adjusted(1.5, 1.5, -1.5, -1.5),
                               tile.progress,
                               PodcastTileProgress::color(scheme.primary, tile.isCurrent));

    if (!parts.image.isEmpty()) {
        const int s = parts.image.width();
        QPainterPath clip;
        clip.addRoundedRect(QRectF(parts.image), s / 4.0, s / 4.0);
        // The inner save keeps the rounded clip off the title and everything after it. The corner
        // radius is a quarter of the side, 9.5 for an image of 38.
        painter->save();
        painter->setClipPath(clip);
        // The size is asked for in device pixels: 38 at a ratio of 2 is 76. When the loader has no
        // image to give, a tinted square with the podcast glyph takes its place.
        if (auto image = images_->imageFor(tile.episode, int(s * dpr))) {
            painter->drawImage(parts.image, *image);
        } else {
            painter->fillRect(parts.image, podcastWithAlpha(scheme.onSurface, 0.08));
            painter->drawPixmap(parts.image.adjusted(s / 4, s / 4, -s / 4, -s / 4),
                                icons_.pixmap(Iconz::podcast(), s / 2,
                                              podcastWithAlpha(scheme.onSurface, 0.5), dpr));
        }
        painter->restore();
    }

    QFont titleFont = text.bodyLarge.font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::Weight(tile.isCurrent ? 500 : 400));
    painter->setFont(titleFont);
    painter->setPen(scheme.onSurface);
    // Line breaks and runs of spaces collapse before the title is measured. The metrics must come
    // from the font it is drawn with, weight included, because the current episode's heavier title
    // can need more room.
    const QString title = QFontMetrics(titleFont).elidedText(tile.title().simplified(),
                                                             Qt::ElideRight, parts.title.width());
    painter->drawText(
        parts.title,
        WidgetX::leadingTextFlags(title, direction) | Qt::AlignVCenter | Qt::TextSingleLine, title);
    const QFont infoFont = text.labelSmall.font();
    painter->setFont(infoFont);
    painter->setPen(podcastWithAlpha(scheme.onSurface, 0.7));
    const QString info = tile.infoLine();
    painter->drawText(
        parts.info,
        WidgetX::leadingTextFlags(info, direction) | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetrics(infoFont).elidedText(info, Qt::ElideRight, parts.info.width()));

    // The arrow points down while closed and up while open.
    painter->save();
    // Turns the arrow about its own centre instead of the painter's origin; an expansion of 0.5
    // gives 90 degrees. The restore() below must come before the body is drawn, or the body would
    // be turned as well.
    painter->translate(parts.arrow.center());
    painter->rotate(180.0 * tile.expansion);
    painter->translate(-parts.arrow.center());
    paintAction(painter, parts.arrow, Iconz::dropdown(), scheme.onSurface, false, dpr);
    painter->restore();

    // A closed tile has a body of height 0 and skips all of this, including the HTML conversion of
    // the description, which an open tile repeats at each paint.
    if (parts.body.height() > 0) {
        // The contents keep their final places and the clip uncovers them from the top: at 0.5 the
        // body is 73 high, and the buttons, which start 105 down, begin to show at about 0.72. The
        // clip uses bodyReach because in a narrow row the buttons run past the right edge of the
        // body.
        painter->setClipRect(parts.bodyReach.adjusted(-1, 0, 1, 0));
        // The description as plain text: a feed's markup loads nothing and runs nothing here.
        const QString description = QTextDocumentFragment::fromHtml(
                                        HtmlEntities::withNumericReferences(
                                            tile.episode.episodeDescription().value_or(QString())))
                                        .toPlainText()
                                        .simplified();
        painter->setFont(text.bodyMedium.font());
        painter->setPen(podcastWithAlpha(scheme.onSurface, 0.85));
        painter->drawText(
            parts.description,
            WidgetX::leadingTextFlags(description, direction) | Qt::AlignTop | Qt::TextWordWrap,
            description);

        const QColor plain = scheme.onSurface;
        const QColor disabled = podcastWithAlpha(scheme.onSurface, 0.38);
        const bool downloaded = tile.download == DownloadButton::State::downloaded;
        paintAction(painter, parts.download,
                    downloaded ? Iconz::downloadFilled() : Iconz::download(),
                    downloaded ? scheme.primary : plain, downloaded, dpr);
        // The state holds one value at a time, so the ring lies over the outlined icon and not
        // over the filled one.
        if (tile.download == DownloadButton::State::loading) {
            PodcastTileProgress::paint(painter,
                                       QRectF(parts.download).adjusted(1.5, 1.5, -1.5, -1.5),
                                       tile.downloadRing, scheme.primary);
        }
        paintAction(painter, parts.share, Iconz::share(), plain, false, dpr);
        paintAction(painter, parts.insert, Iconz::insertIntoQueue(), plain, false, dpr);
        const bool resetEnabled =
            PodcastEpisodeResetProgressButton::isEnabled(tile.episode, tile.isToggling);
        paintAction(painter, parts.reset, Iconz::replay(), resetEnabled ? plain : disabled, false,
                    dpr);
        const auto done = EpisodeMarkDownButton::look(tile.episode, tile.storedPosition,
                                                      tile.isCurrent, tile.isToggling);
        // Disabled is tested before green, so a done episode is dimmed while a toggle runs, yet
        // keeps its disc because done.selected ignores isToggling. A done episode that is current
        // gets the disc with the plain colour.
        paintAction(painter, parts.markDone, Iconz::markAllRead(),
                    !done.enabled ? disabled
                    : done.green  ? kPodcastDoneGreen
                                  : plain,
                    done.selected, dpr);
        // One flag covers both buttons, so a toggle started from either shows a spinner on each.
        // They are drawn last, over the dimmed icons.
        if (tile.isToggling) {
            PodcastIconButtonProgress::paint(painter, QRectF(parts.reset), phase_, scheme.primary);
            PodcastIconButtonProgress::paint(painter, QRectF(parts.markDone), phase_,
                                             scheme.primary);
        }
    }
    painter->restore();
}
