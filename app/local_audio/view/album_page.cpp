/*
 * Shows one album as a column under a header bar and makes the whole column anew whenever the
 * watched album state changes. rebuild() tries loading, error and no titles in that order and
 * returns from each with a centred widget; past these the title list is known to be non-empty and
 * the full page is put together. The static helpers pick name and artist from the titles, since
 * both can be missing on some of them. Tap handlers capture the address of the scope, not the
 * page, so the scope has to outlive them.
 */
#include "local_audio/view/album_page.h"

#include "common/navigation/page_audio_type.h"
#include "common/view/cards/audio_page_header.h"
#include "common/view/controls/progress.h"
#include "common/view/controls/search_button.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "common/view/images/cover_background.h"
#include "common/view/option_menu/audio_tile_option_button.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "common/view/widget_x.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/view/library_navigation.h"
#include "local_audio/view/local_cover.h"
#include "local_audio/view/page_play_button.h"
#include "local_audio/view/pin_album_button.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Equal stretches above and below keep the child in the middle; the layout makes holder its
// parent, so a child made without one is owned from here on.
QWidget* centred(QWidget* child, QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch();
    layout->addWidget(child, 0, Qt::AlignCenter);
    layout->addStretch();
    return holder;
}

QLabel* message(const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(u"albumPageMessage"_s);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMaximumWidth(500);
    return label;
}

// The album's cover at 200, or the disc when the first title cannot have a local cover.
QWidget* albumPageImage(StateScope& scope, const std::optional<Audio>& first) {
    // canHaveLocalCover() stands guard for the dereference of albumDbId() below, so the two belong
    // together.
    if (first && first->canHaveLocalCover()) {
        return new LocalCover(
            scope, *first->albumDbId(),
            [](QPainter& p, const QRectF& box) { CoverBackground::paint(p, box); }, 200, false, 10);
    }
    return new CoverBackground(200);
}

}  // namespace

// Titles without an album or with an empty one are passed over: none, empty, Blue gives Blue. No
// match gives nullopt, not an empty text.
std::optional<QString> AlbumPage::albumNameOf(const QList<Audio>& titles) {
    for (const Audio& title : titles)
        if (title.album() && !title.album()->isEmpty()) return title.album();
    return std::nullopt;
}

// Searched apart from the album name, so the two may come from different titles.
std::optional<QString> AlbumPage::artistOf(const QList<Audio>& titles) {
    for (const Audio& title : titles)
        if (title.artist() && !title.artist()->isEmpty()) return title.artist();
    return std::nullopt;
}

AlbumPage::AlbumPage(StateScope& scope, qint64 albumId, QWidget* parent)
    : QWidget(parent), scope_(scope), albumId_(albumId) {
    PageAudioType::mark(this, AudioType::local);
    setObjectName(u"albumPage"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The watch must be in place before rebuild() reads its state.
    album_ = scope.watch(findAlbumManagerProvider(albumId_), [this] { rebuild(); });
    rebuild();
}

void AlbumPage::rebuild() {
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Hidden at once because the widget stays a child of the page until the event loop
            // deletes it, and could show among the new content. deleteLater() also spares a widget
            // whose own handler led here.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the item over to the caller; deleting it leaves the widget itself alone.
        delete item;
    }
    const auto& l10n = AppLocalizations::of();
    const auto& state = album_.state();
    const QList<Audio>* titles = state.valueOrNull();
    // Cleared first, so titleText() is empty in every state but the one with titles.
    title_.clear();
    if (state.isLoading()) {
        body_ = Body::loading;
        auto* progress = new Progress;
        progress->setStrokeWidth(3);
        column_->addWidget(new HeaderBar(scope_, nullptr, {}, true, true, this));
        column_->addWidget(centred(progress, this), 1);
        return;
    }
    if (state.hasError()) {
        body_ = Body::error;
        column_->addWidget(new HeaderBar(scope_, nullptr, {}, true, true, this));
        column_->addWidget(centred(message(ObjectX::localizedErrorMessage(state.error())), this),
                           1);
        return;
    }
    // A missing value and an empty list end up alike; below, *titles and first() can be used.
    if (!titles || titles->isEmpty()) {
        body_ = Body::notFound;
        column_->addWidget(new HeaderBar(scope_, nullptr, {}, true, true, this));
        column_->addWidget(centred(message(l10n.albumNotFound()), this), 1);
        return;
    }
    body_ = Body::titles;
    // The play button, the option button and the title list must name the page by the same id, so
    // the string is made once.
    const QString pageId = QString::number(albumId_);
    const auto name = albumNameOf(*titles);
    const auto artist = artistOf(*titles);
    title_ = name.value_or(l10n.album());

    // Without a name the bar stays untitled, while title_ falls back to the general word for the
    // header below.
    QLabel* barTitle = name ? WidgetX::plainLabel(*name) : nullptr;
    if (barTitle) barTitle->setObjectName(u"pageTitle"_s);
    // As on the other pages that list library titles.
    auto* search = new SearchButton(
        [scope = &scope_] { LibraryNavigation::searchLibraryTitlesUnlessLocal(*scope); }, false,
        this);
    search->setContentsMargins(5, 0, 5, 0);
    column_->addWidget(new HeaderBar(scope_, barTitle, {search}, true, true, this));

    // The shared page header: its title and its "Album · artist" line in the header styles,
    // the same as every other detail page.
    AudioPageHeader::Params headerParams;
    headerParams.title = title_;
    headerParams.image = albumPageImage(scope_, titles->first());
    // Without an artist the header gets neither a subtitle nor a tap handler.
    if (artist) {
        headerParams.subTitle = *artist;
        headerParams.onSubTitleTap = [scope = &scope_](const QString& a) {
            LibraryNavigation::openArtist(*scope, a);
        };
    }
    auto* header = new AudioPageHeader(std::move(headerParams));
    header->setObjectName(u"albumPageHeader"_s);

    auto* panel = new QWidget;
    panel->setObjectName(u"albumPageControlPanel"_s);
    auto* buttons = new QHBoxLayout(panel);
    buttons->setSpacing(5);
    buttons->addStretch();
    buttons->addWidget(new PinAlbumButton(scope_, albumId_));
    buttons->addWidget(new PagePlayButton(scope_, {AudioPageType::album, pageId}));
    auto* options = new AudioTileOptionButton(
        scope_, AudioTileOptionParams{
                    .pageId = pageId,
                    .audios = *titles,
                    .searchTerm = artist.value_or(QString()) + u" - "_s + name.value_or(QString()),
                });
    options->setObjectName(u"albumPageOptionButton"_s);
    buttons->addWidget(options);
    buttons->addStretch();

    auto* list = new SliverLocalAudioTileList(
        scope_,
        SliverLocalAudioTileList::Params{
            .audios = *titles,
            .pageId = pageId,
            .audioPageType = AudioPageType::album,
            .onSubTitleTap =
                [scope = &scope_](const QString& a) { LibraryNavigation::openArtist(*scope, a); },
            .onAlbumTap = {},
            .playWholeList = true,
        });
    list->setObjectName(u"albumTitles"_s);
    column_->addWidget(new AdaptiveMultiLayoutBody(header, panel, list, nullptr, nullptr, this), 1);
}
