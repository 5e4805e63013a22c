/*
 * Puts a genre's album grid under a fixed header bar. The ids come from a watch, and each change
 * of it runs rebuild(), which replaces the grid inside a frame that is kept for the life of the
 * page.
 */
#include "local_audio/view/genre_page.h"

#include "common/navigation/page_audio_type.h"
#include "common/view/frame/header_bar.h"
#include "common/view/icons/iconz.h"
#include "l10n/app_localizations.h"
#include "local_audio/view/albums_view.h"
#include "local_audio/view/library_navigation.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

GenrePage::GenrePage(StateScope& scope, QString genre, QWidget* parent)
    : QWidget(parent), scope_(scope), genre_(std::move(genre)) {
    PageAudioType::mark(this, AudioType::local);
    setObjectName(u"genrePage"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    auto* title = new QWidget(this);
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    auto* radio = new QToolButton(title);
    radio->setObjectName(u"genreRadioButton"_s);
    radio->setAutoRaise(true);
    radio->setIcon(Iconz::icon(Iconz::radio()));
    radio->setToolTip(AppLocalizations::of().searchForRadioStationsWithGenreName());
    connect(radio, &QToolButton::clicked, this,
            [this] { LibraryNavigation::searchStationsOfGenre(scope_, genre_); });
    row->addWidget(radio);
    auto* name = new QLabel(genre_, title);
    name->setTextFormat(Qt::PlainText);
    row->addWidget(name);
    column_->addWidget(new HeaderBar(scope_, title, {}, true, true, this));
    // Assigned before the direct call below, since rebuild() reads the ids from this watch. That
    // first call also adds the frame, which therefore lands under the header bar.
    ids_ = scope.watch(albumIDsOfGenreManagerProvider(genre_), [this] { rebuild(); });
    rebuild();
}

void GenrePage::rebuild() {
    // The old grid stays in the frame's layout until the event loop deletes it. Hidden, it takes
    // no room there, so the new grid gets the whole space at once. The member is reassigned below
    // and does not keep pointing at it.
    if (albums_) {
        albums_->hide();
        albums_->deleteLater();
    }
    // True only on the first run; later runs reuse the frame and its place in the column.
    if (!padding_) {
        // The grid is a scroll area, which keeps no margins of its own: a frame holds it 20 px
        // from the sides and the bottom.
        padding_ = new QWidget(this);
        auto* frame = new QVBoxLayout(padding_);
        frame->setContentsMargins(20, 0, 20, 20);
        column_->addWidget(padding_, 1);
    }
    // An empty grid until the ids are known.
    const auto* ids = ids_.state().valueOrNull();
    albums_ = AlbumsView::create(scope_, ids ? *ids : QList<qint64>{}, padding_);
    padding_->layout()->addWidget(albums_);
}
