/*
 * Builds an artist's page as a fixed header bar with one replaceable body below it. The
 * constructor watches the titles and the grid-or-list choice, and a change of either runs
 * rebuild(), which throws the old body away and makes a new one from the current states: progress,
 * an error text, or the page header with its buttons above a grid or a list. The grid needs the
 * album ids too, so rebuild() opens a third watch for them that lives only as long as that body.
 */
#include "local_audio/view/artist_page.h"

#include "common/navigation/page_audio_type.h"
#include "common/view/buttons/like_all_icon_button.h"
#include "common/view/cards/audio_page_header.h"
#include "common/view/cards/genre_bar.h"
#include "common/view/controls/search_button.h"
#include "common/view/controls/tap_able_text.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "common/view/frame/sliver_fill_remaining_progress.h"
#include "common/view/icons/iconz.h"
#include "common/view/option_menu/audio_tile_option_button.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/album_ids_of_artist_manager.h"
#include "local_audio/view/albums_view.h"
#include "local_audio/view/artist_image.h"
#include "local_audio/view/library_navigation.h"
#include "local_audio/view/page_play_button.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The set answers whether a genre was seen while the list keeps the order. Comparison is exact
// after trimming: " Rock", "Rock", "" and "rock" give "Rock" and "rock".
QStringList ArtistPage::genresOf(const QList<Audio>& titles) {
    QStringList genres;
    QSet<QString> seen;
    for (const Audio& title : titles) {
        if (!title.genre()) continue;
        const QString genre = title.genre()->trimmed();
        if (genre.isEmpty() || seen.contains(genre)) continue;
        seen.insert(genre);
        genres << genre;
    }
    return genres;
}

ArtistPage::ArtistPage(StateScope& scope, QString artist, QWidget* parent)
    : QWidget(parent), scope_(scope), artist_(std::move(artist)) {
    PageAudioType::mark(this, AudioType::local);
    setObjectName(u"artistPage"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* title = new QLabel(artist_, this);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(u"pageTitle"_s);
    auto* search = new SearchButton(
        [scope = &scope] { LibraryNavigation::searchLibrary(*scope, SearchType::localArtist); },
        false, this);
    search->setContentsMargins(5, 0, 5, 0);
    column_->addWidget(new HeaderBar(scope_, title, {search}, true, true, this));
    // The header bar must already be in the column, because rebuild() treats layout index 0 as
    // fixed and replaces index 1. Both watches must be assigned before the direct call below,
    // which reads their states.
    titles_ = scope.watch(findTitlesOfArtistManagerProvider(ArtistTitlesKey(artist_)),
                          [this] { rebuild(); });
    grid_ = scope.watch(artistGridViewManagerProvider(artist_), [this] { rebuild(); });
    rebuild();
}

bool ArtistPage::showsGrid() const {
    return grid_.state();
}

void ArtistPage::rebuild() {
    // takeAt() detaches only the layout item, which is then ours to delete; the widget remains a
    // child of the page. It is hidden at once so that old and new body never show together, and
    // deleted from the event loop, because a click on one of its own buttons can be what led here.
    if (QLayoutItem* item = column_->count() > 1 ? column_->takeAt(1) : nullptr) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    body_ = nullptr;
    // Ends the album watch of the previous body. The progress, error and list bodies leave it
    // empty, so album id changes rebuild the page only while the grid is shown.
    albumsWatch_.reset();
    const auto& state = titles_.state();
    if (state.isLoading()) {
        column_->addWidget(new SliverFillRemainingProgress(this), 1);
        return;
    }
    if (state.hasError()) {
        auto* text = new QLabel(ObjectX::localizedErrorMessage(state.error()), this);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        column_->addWidget(text, 1);
        return;
    }
    // The value may be required here only because loading and error have both returned above.
    const QList<Audio> titles = state.requireValue();

    // The shared page header with the shared genre bar, so that the genres wrap instead of
    // being cut and the texts take the header styles.
    AudioPageHeader::Params headerParams;
    headerParams.title = artist_;
    headerParams.image = new ArtistImage(scope_, artist_, 200);
    headerParams.borderRadius = 10000;
    headerParams.subTitleView = new GenreBar(titles, [scope = &scope_](const QString& genre) {
        LibraryNavigation::openGenre(*scope, genre);
    });
    headerParams.subTitleView->setObjectName(u"genreBar"_s);
    auto* header = new AudioPageHeader(std::move(headerParams));

    auto* panel = new QWidget;
    auto* buttons = new QHBoxLayout(panel);
    buttons->setSpacing(5);
    buttons->addStretch();
    // Read once, so that the checked button and the body built below agree.
    const bool grid = grid_.state();
    QPointer<ArtistPage> self(this);
    // Makes one of the two view buttons. With the grid shown, the grid button compares true with
    // true and is checked, while the list button compares true with false and is not. The click
    // stores the value in the artist's own provider instead of touching the body; the watch on
    // that provider then brings the rebuild. The helper captures by reference since it runs only
    // inside this call, but the click handler outlives it and so holds copies.
    auto choice = [&](const IconData& icon, bool value, const QString& objectName) {
        auto* button = new QToolButton;
        button->setObjectName(objectName);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setChecked(grid == value);
        button->setIcon(Iconz::icon(icon));
        const QString artist = artist_;
        connect(button, &QToolButton::clicked, this, [scope = &scope_, artist, value] {
            scope->read(artistGridViewManagerProvider(artist)).set(value);
        });
        buttons->addWidget(button);
    };
    choice(Iconz::grid(), true, u"gridButton"_s);
    choice(Iconz::list(), false, u"listButton"_s);
    buttons->addWidget(new PagePlayButton(scope_, {AudioPageType::artist, artist_}));
    buttons->addWidget(new LikeAllIconButton(scope_, titles));
    auto* options = new AudioTileOptionButton(scope_, AudioTileOptionParams{
                                                          .pageId = artist_,
                                                          .audios = titles,
                                                          .searchTerm = artist_,
                                                      });
    options->setObjectName(u"artistPageOptionButton"_s);
    buttons->addWidget(options);
    buttons->addStretch();

    if (grid) {
        // The callback must not rebuild directly: rebuild() resets albumsWatch_, which would
        // destroy this watch while its own callback is running. The queued call runs later from
        // the event loop, and the page is checked both when queueing and when running, as it may
        // be gone by either time.
        auto watch = std::make_shared<Watch<AlbumIDsOfArtistManager>>(
            scope_.watch(albumIDsOfArtistManagerProvider(artist_), [self] {
                if (self)
                    QMetaObject::invokeMethod(
                        self,
                        [self] {
                            if (self) self->rebuild();
                        },
                        Qt::QueuedConnection);
            }));
        // The member is a shared_ptr<void>, which still destroys the watch by its real type.
        albumsWatch_ = watch;
        const auto* ids = watch->state().valueOrNull();
        // No value is passed on as nullopt, which shows progress; a known but empty list shows
        // "Nothing found" instead.
        body_ = AlbumsView::create(scope_, ids ? std::optional<QList<qint64>>(*ids) : std::nullopt);
    } else {
        // The tap handler needs the list as its context, but has to be passed in before the list
        // exists. Both share this pointer, which is filled right after construction and turns null
        // when the list is destroyed.
        auto context = std::make_shared<QPointer<QWidget>>();
        const QString artist = artist_;
        auto* list = new SliverLocalAudioTileList(
            scope_, SliverLocalAudioTileList::Params{
                        .audios = titles,
                        .pageId = artist_,
                        .audioPageType = AudioPageType::artist,
                        .onSubTitleTap = {},
                        .onAlbumTap =
                            [scope = &scope_, context, artist](const Audio& audio) {
                                LibraryNavigation::openAlbumOf(*scope, audio.album(), artist,
                                                               *context);
                            },
                        .playWholeList = true,
                    });
        *context = list;
        body_ = list;
    }
    column_->addWidget(new AdaptiveMultiLayoutBody(header, panel, body_, nullptr, nullptr, this),
                       1);
}
