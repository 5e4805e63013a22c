/*
 * Builds the dialog's column of tappable targets and turns a tap into a detached change. The
 * constructor subscribes to the playlist names first, because rebuild() reads their state; it
 * makes a fresh column at the start and on every notification. Each target entry carries its id
 * both as a property and inside its click handler, which passes it to addTo(). The entry for a new
 * playlist emits a signal instead and starts no change itself.
 */
#include "local_audio/view/add_to_playlist_tiles_list.h"

#include "common/navigation/page_ids.h"
#include "common/view/build_context_x.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/side_bar_fall_back_image.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/liked_audio_paths_manager.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTilesListTag = u"AddToPlaylistDialog"_s;

// The button has no text of its own: icon and label are child widgets in its layout, so the
// accessible name is set separately. entries() finds these buttons by the object name given here.
QPushButton* addToPlaylistEntry(QWidget* icon, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(u"addToPlaylistEntry"_s);
    button->setProperty("flat", true);
    button->setMinimumHeight(50);
    button->setAccessibleName(text);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(10);
    icon->setParent(button);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    auto* label = new QLabel(text, button);
    // A playlist name may hold characters that look like markup; plain text shows them as they
    // are.
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1);
    return button;
}

}  // namespace

AddToPlaylistTilesList::AddToPlaylistTilesList(StateScope& scope, QList<Audio> audios,
                                               QWidget* parent)
    : QScrollArea(parent), scope_(scope), audios_(std::move(audios)) {
    setObjectName(u"addToPlaylistTilesList"_s);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    playlists_ = scope.watch(playlistIDsManagerProvider, [this] { rebuild(); });
    rebuild();
}

void AddToPlaylistTilesList::rebuild() {
    const auto& l10n = AppLocalizations::of();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* create = addToPlaylistEntry(new SideBarFallBackImage(Iconz::plus()),
                                      l10n.createNewPlaylist(), content);
    connect(create, &QPushButton::clicked, this, &AddToPlaylistTilesList::newPlaylistRequested);
    column->addWidget(create);

    auto target = [&](const QString& id, const QString& label, const IconData& icon) {
        auto* entry = addToPlaylistEntry(new SideBarFallBackImage(icon), label, content);
        entry->setProperty("targetId", id);
        // The handler holds its own copy of id, since the reference ends with this rebuild while
        // the button lives on.
        connect(entry, &QPushButton::clicked, this, [this, id] { addTo(id); });
        column->addWidget(entry);
    };
    target(PageIds::likedAudios, l10n.likedSongs(), Iconz::heartFilled());
    // While the names load or failed, only the two entries above.
    if (const QStringList* names = playlists_.state().valueOrNull())
        for (const QString& name : *names) target(name, name, Iconz::playlist());
    column->addStretch();
    setWidget(content);  // deletes the previous content
    content_ = content;
}

QList<QAbstractButton*> AddToPlaylistTilesList::entries() const {
    if (!content_) return {};
    // rebuild() makes content_ the parent of each entry; icons and labels sit one level deeper and
    // are not searched.
    return content_->findChildren<QAbstractButton*>(u"addToPlaylistEntry"_s,
                                                    Qt::FindDirectChildrenOnly);
}

// Both branches start their task without awaiting it. The pop comes last because it closes the
// dialog that holds this widget, after audios_ and scope_ have been used.
void AddToPlaylistTilesList::addTo(const QString& targetId) {
    StateScope& scope = scope_;
    if (targetId == PageIds::likedAudios) {
        detachLogged(scope.read(likedAudioPathsManagerProvider).addLikedAudios(audios_),
                     kTilesListTag);
    } else {
        PlaylistChange change;
        change.id = targetId;
        change.audios = audios_;
        change.action = PlaylistAction::addTo;
        detachLogged(
            scope.read(playlistIDsManagerProvider).createOrChangePlaylist(std::move(change)),
            kTilesListTag);
    }
    // Not waiting for the change: its failure shows in the managers' states.
    BuildContextX::pop(this);
}
