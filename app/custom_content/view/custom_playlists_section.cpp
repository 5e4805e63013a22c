/*
 * Offers two ways to make playlists: a typed name makes an empty one, and loaded files become
 * drafts that are listed, can be removed one by one and are then imported together. Two watches
 * drive what is shown: one swaps the form for a hint when the library has no titles, the other
 * rebuilds the draft rows. Button clicks start coroutines that may outlive the widget, so these
 * guard it with a QPointer and copy the navigation callback they need later. In a dialog, creating
 * closes it after success, while importing closes it as soon as the work has started.
 */
#include "custom_content/view/custom_playlists_section.h"

#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/view/build_context_x.h"
#include "common/view/dialogs/waiting_dialog.h"
#include "custom_content/view/custom_content_warning.h"
#include "extensions/object_x.h"
#include "extensions/string_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/data/playlist_change.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "local_audio/view/library_navigation.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_scroll_index.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QFrame* playlistsSectionLine(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

}  // namespace

// The callbacks keep the scope's address, so the scope must outlive them, including an open that
// is still waiting on its timer.
CustomPlaylistsSection::Navigation CustomPlaylistsSection::defaultNavigation(StateScope& scope) {
    Navigation n;
    // Without a router (a page shown on its own) there is nowhere to go.
    n.openPlaylist = [s = &scope](const QString& name) {
        if (routingManagerIn(*s)) LibraryNavigation::openPlaylist(*s, name);
    };
    n.openLibrarySettings = [s = &scope] {
        RoutingManager* routing = routingManagerIn(*s);
        if (!routing) return;
        // Set before the push, so the value is already in place when the settings page opens.
        s->read(settingsScrollIndexProvider).set(2);
        routing->push(PageIds::settings);
    };
    n.searchStations = [s = &scope] { CustomContentWarning::searchStations(*s); };
    return n;
}

CustomPlaylistsSection::CustomPlaylistsSection(StateScope& scope, bool inDialog, QWidget* parent)
    : CustomPlaylistsSection(scope, inDialog, defaultNavigation(scope), parent) {}

CustomPlaylistsSection::CustomPlaylistsSection(StateScope& scope, bool inDialog,
                                               Navigation navigation, QWidget* parent)
    : QWidget(parent), scope_(&scope), inDialog_(inDialog), navigation_(std::move(navigation)) {
    const auto& l10n = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);

    emptyBox_ = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(emptyBox_);
    emptyText_ = new QLabel(l10n.noLocalTitlesFound(), emptyBox_);
    emptyText_->setWordWrap(true);
    settings_ = new QPushButton(l10n.settings(), emptyBox_);
    settings_->setProperty("important", true);
    emptyColumn->addWidget(emptyText_);
    emptyColumn->addWidget(settings_, 0, Qt::AlignLeft);
    column->addWidget(emptyBox_);
    connect(settings_, &QPushButton::clicked, this, [this] {
        if (navigation_.openLibrarySettings) navigation_.openLibrarySettings();
    });

    form_ = new QWidget(this);
    auto* formColumn = new QVBoxLayout(form_);
    auto* nameRow = new QHBoxLayout;
    name_ = new QLineEdit(form_);
    name_->setPlaceholderText(l10n.name());
    name_->setMinimumHeight(45);
    create_ = new QPushButton(l10n.add(), form_);
    // The field starts empty; textChanged enables the button once the text has more than white
    // space.
    create_->setEnabled(false);
    nameRow->addWidget(name_, 1);
    nameRow->addWidget(create_);
    formColumn->addLayout(nameRow);
    auto* orRow = new QHBoxLayout;
    orRow->addWidget(playlistsSectionLine(form_), 1);
    orRow->addWidget(new QLabel(l10n.or_(), form_));
    orRow->addWidget(playlistsSectionLine(form_), 1);
    formColumn->addLayout(orRow);
    load_ = new QPushButton(l10n.loadFromFileOptional(), form_);
    load_->setFlat(true);
    formColumn->addWidget(load_, 0, Qt::AlignLeft);
    failures_ = new QLabel(form_);
    failures_->setWordWrap(true);
    failures_->setTextFormat(Qt::PlainText);
    failures_->hide();
    formColumn->addWidget(failures_);
    rows_ = new QVBoxLayout;
    formColumn->addLayout(rows_);
    warning_ = new CustomContentWarning(
        l10n.onlyLocalAudioForPlaylists(),
        [this] {
            if (navigation_.searchStations) navigation_.searchStations();
        },
        form_);
    warning_->hide();
    formColumn->addWidget(warning_);
    import_ = new QPushButton(l10n.add(), form_);
    import_->setEnabled(false);
    formColumn->addWidget(import_, 0, Qt::AlignRight);
    column->addWidget(form_);

    connect(name_, &QLineEdit::textChanged, this,
            [this](const QString& text) { create_->setEnabled(!text.trimmed().isEmpty()); });
    connect(create_, &QPushButton::clicked, this,
            [this] { detachLogged(createEmpty(), u"CustomPlaylistsSection"_s); });
    connect(name_, &QLineEdit::returnPressed, this, [this] {
        // The return key doesn't pass through the button, so its enabled state is checked here to
        // keep blank names out.
        if (create_->isEnabled()) detachLogged(createEmpty(), u"CustomPlaylistsSection"_s);
    });
    connect(load_, &QPushButton::clicked, this, [this] { loadFiles(); });
    connect(import_, &QPushButton::clicked, this,
            [this] { detachLogged(importDrafts(), u"CustomPlaylistsSection"_s); });

    // The watches come after all widgets are built, because their callbacks touch the boxes, the
    // rows, the warning and the import button.
    hasTracks_ = scope.watch(hasTracksManagerProvider,
                             [this](const AsyncValue<bool>& v) { showLibrary(v); });
    drafts_ = scope.watch(externalPlaylistDraftsManagerProvider,
                          [this](const PlaylistDrafts& d) { showDrafts(d); });
    // Applies the current states once, so the section is right without waiting for a first change.
    showLibrary(hasTracks_.state());
    showDrafts(drafts_.state());
}

// The hint needs a known answer of "no tracks". While the value is loading or has failed, the form
// is shown, so it doesn't vanish over a state that says nothing about the library.
void CustomPlaylistsSection::showLibrary(const AsyncValue<bool>& hasTracks) {
    const bool empty = hasTracks.isData() && !hasTracks.requireValue();
    emptyBox_->setVisible(empty);
    form_->setVisible(!empty);
}

QList<QWidget*> CustomPlaylistsSection::draftRows() const {
    QList<QWidget*> rows;
    for (int i = 0; i < rows_->count(); ++i)
        if (QWidget* w = rows_->itemAt(i)->widget()) rows.append(w);
    return rows;
}

// Rebuilds the whole list on each change rather than matching old rows to new drafts, then derives
// the warning and the import button from the same drafts.
void CustomPlaylistsSection::showDrafts(const PlaylistDrafts& drafts) {
    // Later: the row's own remove button may be the one that changed the drafts.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // Taking the layout item leaves the row a child of the form, so it is hidden at once
            // and deleted when control is back in the event loop.
            row->hide();
            row->deleteLater();
        }
        // takeAt hands the item over to the caller, and deleting it doesn't delete the row.
        delete item;
    }
    const auto& l10n = AppLocalizations::of();
    bool someImportable = false;
    for (const auto& [name, audios] : drafts) {
        // A draft that can't be imported gets no row, but its streams still count for the warning
        // below.
        if (!ExternalPlaylistDraftsManager::isImportable(audios)) continue;
        someImportable = true;
        auto* row = new QWidget(form_);
        row->setObjectName(name);
        auto* line = new QHBoxLayout(row);
        auto* text = new QLabel(row);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        // What the playlist will hold: its titles on this computer. Streams are named as left
        // out, since a playlist keeps none.
        const auto local = std::count_if(audios.begin(), audios.end(), [](const Audio& a) {
            return a.audioType() == AudioType::local;
        });
        QString shown = name + u"\n"_s + l10n.titleCount(int(local));
        // For five entries of which three are local, the row shows a count of 3 titles and 2
        // streams left out; with five local ones this line is missing.
        if (local < audios.size())
            shown += u"\n"_s + l10n.streamsLeftOut(int(audios.size() - local));
        text->setText(shown);
        auto* remove = new QPushButton(u"✕"_s, row);
        remove->setToolTip(l10n.deletePlaylist());
        line->addWidget(text, 1);
        line->addWidget(remove);
        // The click comes long after this loop, when the drafts it walks may have changed, so the
        // connection holds its own copy of the name.
        const QString draftName = name;
        connect(remove, &QPushButton::clicked, this,
                [this, draftName] { drafts_->removePlaylist(draftName); });
        rows_->addWidget(row);
    }
    // Any stream left out, in a draft of its own or beside titles.
    const bool someStream = std::any_of(drafts.begin(), drafts.end(), [](const auto& d) {
        return std::any_of(d.second.begin(), d.second.end(),
                           [](const Audio& a) { return a.audioType() != AudioType::local; });
    });
    warning_->setVisible(someStream);
    import_->setEnabled(someImportable);
}

// Trims and checks the name, waits for the manager to make the playlist, then clears the field and
// opens the new page after a short delay. On failure the typed name stays in the field, so the
// user can change it and try again.
QCoro::Task<void> CustomPlaylistsSection::createEmpty() {
    QPointer<CustomPlaylistsSection> alive(this);
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) co_return;
    PlaylistChange change;
    change.id = name;
    change.action = PlaylistAction::create;
    try {
        auto creating = scope_->read(playlistIDsManagerProvider).createOrChangePlaylist(change);
        co_await std::move(creating);
    } catch (...) {
        // The section may have been destroyed during the wait, and a toast needs it as context.
        if (alive)
            BuildContextX::toast(this, ObjectX::localizedErrorMessage(std::current_exception()));
        co_return;
    }
    if (!alive) co_return;
    name_->clear();
    if (inDialog_) BuildContextX::pop(this);
    // Copied because popping the dialog can destroy this section before the timer fires. The timer
    // has no context object for the same reason: tied to the section, it would be cancelled along
    // with it.
    auto open = navigation_.openPlaylist;
    QTimer::singleShot(openDelay, [open, name] {
        if (open) open(name);
    });
}

namespace {

// A free coroutine: the waiting dialog that runs it may close (a click beside it) first.
QCoro::Task<bool> playlistsSectionLoad(QPointer<ExternalPlaylistDraftsManager> drafts,
                                       QPointer<CustomPlaylistsSection> section) {
    // False means the manager was gone before loading began. Once loading has finished the result
    // is true even if some files failed, since those are named in the section instead.
    if (!drafts) co_return false;
    auto loading = drafts->addPlaylists();
    const QStringList failures = co_await std::move(loading);
    // The section can disappear during the wait; the drafts belong to the manager, so only the
    // list of failures goes unshown.
    if (section) section->showFailures(failures);
    co_return true;
}

}  // namespace

ConfirmationDialog<bool>::Opened CustomPlaylistsSection::loadFiles() {
    // Clears the failures of an earlier load, so they don't stand beside the new attempt.
    showFailures({});
    // Takes the plain pointer out of the watch to guard it: the task may run on after this section
    // and its watch are gone.
    QPointer<ExternalPlaylistDraftsManager> drafts(&*drafts_);
    QPointer<CustomPlaylistsSection> section(this);
    return WaitingDialog::open(this, AppLocalizations::of().importingPlaylistsPleaseWait(),
                               [drafts, section] { return playlistsSectionLoad(drafts, section); });
}

void CustomPlaylistsSection::showFailures(const QStringList& failures) {
    // The drafts that loaded stay; the files that did not are named here, the first few of
    // them, each elided: a line may hold a megabyte-long path from the file.
    failures_->setVisible(!failures.isEmpty());
    if (failures.isEmpty()) {
        failures_->clear();
        return;
    }
    const auto& l10n = AppLocalizations::of();
    qsizetype left = 0;
    QStringList lines = StringExtension::firstLines(failures, shownFailures, &left);
    // With eight failures and a limit of five, five lines are shown and the last line counts the
    // other 3; with five or fewer there is no such line.
    if (left > 0) lines.append(l10n.andCountMore(int(left)));
    failures_->setText(l10n.failedToImport() + u"\n"_s + lines.join(u'\n'));
}

// Starts the import, closes the dialog if there is one, and opens the playlist named by the result
// when the work is done.
QCoro::Task<void> CustomPlaylistsSection::importDrafts() {
    QPointer<CustomPlaylistsSection> alive(this);
    // Stops a second click from importing the same drafts again while this run is under way. A
    // failure enables it again below; otherwise showDrafts sets it at the next change of the
    // drafts.
    import_->setEnabled(false);
    auto open = navigation_.openPlaylist;
    // QCoro tasks start at the call, so the import is under way before the dialog closes. After
    // the pop, members may be used only behind the guard.
    auto importing = drafts_->importPlaylists();
    if (inDialog_) BuildContextX::pop(this);
    std::optional<QString> first;
    try {
        first = co_await std::move(importing);
    } catch (...) {
        if (alive) {
            import_->setEnabled(true);
            BuildContextX::toast(this, ObjectX::localizedErrorMessage(std::current_exception()));
        }
        co_return;
    }
    // Needs no guard, as both values live in the coroutine; an empty result opens nothing.
    if (first && open) open(*first);
}
