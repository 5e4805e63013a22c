#include "local_audio/view/artist_page.h"

#include "common/view/buttons/like_all_icon_button.h"
#include "common/view/controls/progress.h"
#include "common/view/controls/search_button.h"
#include "common/view/controls/tap_able_text.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "common/view/icons/iconz.h"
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

ArtistPage::ArtistPage(QString artist, QWidget* parent)
    : QWidget(parent), artist_(std::move(artist)) {
    setObjectName(u"artistPage"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* title = new QLabel(artist_, this);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(u"pageTitle"_s);
    column_->addWidget(new HeaderBar(title, {new SearchButton({}, false, this)}, true, true, this));
    StateScope& scope = StateScope::root();
    titles_ = scope.watch(findTitlesOfArtistManagerProvider(ArtistTitlesKey(artist_)),
                          [this] { rebuild(); });
    grid_ = scope.watch(artistGridViewManagerProvider(artist_), [this] { rebuild(); });
    rebuild();
}

bool ArtistPage::showsGrid() const {
    return grid_.state();
}

void ArtistPage::rebuild() {
    if (QLayoutItem* item = column_->count() > 1 ? column_->takeAt(1) : nullptr) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    body_ = nullptr;
    albumsWatch_.reset();
    const auto& state = titles_.state();
    if (state.isLoading()) {
        auto* holder = new QWidget(this);
        auto* layout = new QVBoxLayout(holder);
        auto* progress = new Progress(holder);
        progress->setStrokeWidth(3);
        layout->addWidget(progress, 0, Qt::AlignCenter);
        column_->addWidget(holder, 1);
        return;
    }
    if (state.hasError()) {
        auto* text = new QLabel(ObjectX::localizedErrorMessage(state.error()), this);
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        column_->addWidget(text, 1);
        return;
    }
    const QList<Audio> titles = state.requireValue();

    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setSpacing(10);
    headerColumn->addWidget(new ArtistImage(artist_, 200), 0, Qt::AlignHCenter);
    auto* name = new QLabel(artist_);
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    name->setFont(big);
    headerColumn->addWidget(name);
    auto* genreBar = new QWidget;
    genreBar->setObjectName(u"genreBar"_s);
    auto* genreRow = new QHBoxLayout(genreBar);
    genreRow->setContentsMargins(0, 0, 0, 0);
    genreRow->addStretch();
    const QStringList genres = genresOf(titles);
    for (int i = 0; i < genres.size(); ++i) {
        if (i > 0) genreRow->addWidget(new QLabel(u" · "_s));
        const QString genre = genres[i];
        genreRow->addWidget(
            new TapAbleText(genre, [genre] { LibraryNavigation::openGenre(genre); }));
    }
    genreRow->addStretch();
    headerColumn->addWidget(genreBar);

    auto* panel = new QWidget;
    auto* buttons = new QHBoxLayout(panel);
    buttons->setSpacing(5);
    buttons->addStretch();
    const bool grid = grid_.state();
    QPointer<ArtistPage> self(this);
    auto choice = [&](const IconData& icon, bool value, const QString& objectName) {
        auto* button = new QToolButton;
        button->setObjectName(objectName);
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setChecked(grid == value);
        button->setIcon(Iconz::icon(icon));
        const QString artist = artist_;
        connect(button, &QToolButton::clicked, this, [artist, value] {
            StateScope::root().read(artistGridViewManagerProvider(artist)).set(value);
        });
        buttons->addWidget(button);
    };
    choice(Iconz::grid(), true, u"gridButton"_s);
    choice(Iconz::list(), false, u"listButton"_s);
    buttons->addWidget(new PagePlayButton({AudioPageType::artist, artist_}));
    buttons->addWidget(new LikeAllIconButton(titles));
    buttons->addStretch();

    if (grid) {
        auto watch = std::make_shared<Watch<AlbumIDsOfArtistManager>>(
            StateScope::root().watch(albumIDsOfArtistManagerProvider(artist_), [self] {
                if (self)
                    QMetaObject::invokeMethod(
                        self,
                        [self] {
                            if (self) self->rebuild();
                        },
                        Qt::QueuedConnection);
            }));
        albumsWatch_ = watch;
        const auto* ids = watch->state().valueOrNull();
        body_ = AlbumsView::create(ids ? std::optional<QList<qint64>>(*ids) : std::nullopt);
    } else {
        auto context = std::make_shared<QPointer<QWidget>>();
        const QString artist = artist_;
        auto* list = new SliverLocalAudioTileList(SliverLocalAudioTileList::Params{
            .audios = titles,
            .pageId = artist_,
            .audioPageType = AudioPageType::artist,
            .onSubTitleTap = {},
            .onAlbumTap =
                [context, artist](const Audio& audio) {
                    LibraryNavigation::openAlbumOf(audio.album(), artist, *context);
                },
            .playWholeList = true,
        });
        *context = list;
        body_ = list;
    }
    column_->addWidget(new AdaptiveMultiLayoutBody(header, panel, body_, nullptr, nullptr, this),
                       1);
}
