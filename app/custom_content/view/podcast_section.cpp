/*
 * Builds the podcast group of the settings: downloads folder, OPML transfer, and the choice
 * between iTunes and Podcast Index. Widgets write to managers read from the scope, and refresh()
 * redraws the rows from the switch, the typed text and the stored values. Turning the switch on
 * only stores the setting; the search provider itself changes in the dialogs opened by switchOff()
 * and confirmPodcastIndex(). Both set the provider before they reload the genres, so the load runs
 * with the new one in place.
 */
#include "custom_content/view/podcast_section.h"
#include "custom_content/view/collection_transfer_buttons.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include "podcasts/manager/podcast_load_genres_manager.h"

#include "common/data/preference_keys.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "custom_content/service/custom_content_service.h"
#include "extensions/string_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "podcasts/data/podcast_search_provider.h"
#include "podcasts/manager/download_manager.h"
#include "podcasts/manager/podcast_load_genres_manager.h"
#include "podcasts/service/podcast_service.h"
#include "settings/manager/settings_manager.h"
#include "settings/view/credential_field.h"
#include "settings/view/preference_switch.h"
#include "settings/view/settings_list_tile.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kPodcastSectionTag = u"PodcastSection"_s;

// Falls back to an empty string, so a key never stored and one stored as empty look the same to
// callers.
QString podcastSectionStored(StateScope& scope, const QString& key) {
    return scope.read(settingsStringManagerProvider(key)).state().value_or(QString());
}

}  // namespace

DownloadsTile::DownloadsTile(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(u"downloadsTile"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto& l10n = AppLocalizations::of();
    select_ = new QPushButton(l10n.select());
    select_->setObjectName(u"selectDownloadsFolder"_s);
    tile_ =
        new SettingsListTile(ListTilePosition::first, {}, l10n.downloadsDirectory(), {}, select_);
    column->addWidget(tile_);
    connect(select_, &QPushButton::clicked, this, [this] {
        const auto& l10n = AppLocalizations::of();
        ConfirmationDialogOptions<bool> options;
        options.content = l10n.downloadsChangeWarning();
        options.modalLevel = ModalLevel::info;
        // A cancelled folder dialog or the same folder deletes nothing.
        options.onConfirmAsync = [scope = &scope_]() -> QCoro::Task<bool> {
            auto choosing = scope->read(downloadManagerProvider).setDownloadsDirectory();
            co_await std::move(choosing);
            co_return true;
        };
        ConfirmationDialog<bool>::open(this, std::move(options));
    });
    // The description stays empty while the download manager has no value or names no folder. The
    // watch repeats this on later changes; the direct call fills the tile at construction.
    auto show = [this] {
        const auto* state = scope_.read(downloadManagerProvider).valueOrNull();
        tile_->setDescription(state && state->downloadsDirectory ? *state->downloadsDirectory
                                                                 : QString());
    };
    scope_.watch(downloadManagerProvider, this, show);
    show();
}

ControlCollectionTile::ControlCollectionTile(StateScope& scope, QWidget* parent) : QWidget(parent) {
    setObjectName(u"controlCollectionTile"_s);
    const auto& l10n = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Filled completely before build() receives it by move; it must not be relied on after that.
    CollectionTransferButtons::Setup setup;
    setup.exportAction = {u"exportPodcasts"_s, l10n.exportPodcastsToOpmlFile(),
                          l10n.exportingPodcastsPleaseWait()};
    setup.exporter = &CustomContentService::exportPodcastsToOpmlFile;
    setup.importAction = {u"importPodcasts"_s, l10n.importPodcastsFromOpmlFile(),
                          l10n.importingPodcastsPleaseWait()};
    setup.importer = &CustomContentService::importPodcastsFromOpmlFile;
    setup.removeAction = {u"removeAllPodcasts"_s, l10n.removeAllPodcastsDescription(), {}};
    setup.removeKind = WipeType::podcasts;
    const auto buttons = CollectionTransferButtons::build(this, scope, std::move(setup));
    export_ = buttons.exportButton;
    import_ = buttons.importButton;
    column->addWidget(new SettingsListTile(ListTilePosition::middle, {},
                                           l10n.podcastSubscriptions(), {}, buttons.row));
}

PodcastSection::PodcastSection(StateScope& scope, QWidget* parent)
    : SettingsSection(AppLocalizations::of().podcasts(), {}, parent), scope_(scope) {
    setObjectName(u"podcastSection"_s);
    const auto& l10n = AppLocalizations::of();
    downloads_ = new DownloadsTile(scope);
    addEntry(downloads_);
    collection_ = new ControlCollectionTile(scope);
    addEntry(collection_);

    usePodcastIndex_ = new PreferenceSwitch(scope, PreferenceKeys::usePodcastIndex);
    // The two directions differ: on is written to the settings at once, while off goes through a
    // dialog and is written only after the iTunes provider is set and the genres have loaded.
    usePodcastIndex_->setOnToggle([this](bool on) {
        if (!on) {
            switchOff();
            return;
        }
        // The provider changes with the confirm button, or at the next start.
        detachLogged(
            scope_.read(settingsBoolManagerProvider(PreferenceKeys::usePodcastIndex)).set(true),
            kPodcastSectionTag);
    });
    switchTile_ = new SettingsListTile(ListTilePosition::last, {}, l10n.usePodcastIndex(), {},
                                       usePodcastIndex_);
    addEntry(switchTile_);

    // The fields start from the stored values, read once; typing keeps its text.
    fields_ = new QWidget;
    auto* column = new QVBoxLayout(fields_);
    column->setContentsMargins(8, 8, 8, 20);
    column->setSpacing(8);
    // Builds one row and hands both widgets back through the reference parameters, which are bound
    // to the section's members. The setting's key doubles as the field's object name. The error
    // label does not exist yet at this point; the click handler reads saveFailure_ through `this`,
    // once the label below has been created.
    auto field = [&](const QString& key, CredentialField*& edit, QToolButton*& save) {
        auto* row = new QHBoxLayout;
        edit = new CredentialField(StringExtension::camelToSentence(key),
                                   podcastSectionStored(scope, key), fields_);
        edit->setObjectName(key);
        save = new QToolButton(fields_);
        save->setObjectName(key + u"Save"_s);
        save->setToolTip(AppLocalizations::of().save());
        save->setAutoRaise(true);
        row->addWidget(edit, 1);
        row->addWidget(save);
        column->addLayout(row);
        CredentialField* typed = edit;
        // A store that refuses the value says so under the fields.
        connect(save, &QToolButton::clicked, this, [this, typed, key] {
            detachLogged(CredentialField::store(scope_, key, typed->text(), saveFailure_),
                         kPodcastSectionTag);
        });
        connect(edit, &QLineEdit::textChanged, this, [this] { refresh(); });
        // Saving changes the stored value but not the text, so textChanged alone would leave the
        // check icon in its old colour.
        scope.watch(settingsStringManagerProvider(key), this, [this] { refresh(); });
    };
    field(PreferenceKeys::podcastIndexApiKey, key_, saveKey_);
    field(PreferenceKeys::podcastIndexApiSecret, secret_, saveSecret_);
    saveFailure_ = CredentialField::errorLabel(fields_);
    saveFailure_->setObjectName(u"podcastIndexSaveFailure"_s);
    column->addWidget(saveFailure_);
    fieldsTile_ = new SettingsListTile(ListTilePosition::middle);
    fieldsTile_->setBody(fields_);
    addEntry(fieldsTile_);

    confirm_ = new QPushButton(l10n.confirm());
    confirm_->setObjectName(u"confirmPodcastIndex"_s);
    connect(confirm_, &QPushButton::clicked, this, [this] { confirmPodcastIndex(); });
    confirmTile_ = new SettingsListTile(ListTilePosition::last, {}, {}, {}, confirm_);
    addEntry(confirmTile_);

    connect(usePodcastIndex_, &PreferenceSwitch::storedChanged, this, [this] { refresh(); });
    // Must come last: refresh() dereferences the tiles, both fields, both save buttons and the
    // confirm button, which all exist only now.
    refresh();
}

// An empty field has nothing saved to show, though it equals a key never stored.
bool PodcastSection::keySaved() const {
    return !key_->text().isEmpty() &&
           podcastSectionStored(scope_, PreferenceKeys::podcastIndexApiKey) == key_->text();
}

bool PodcastSection::secretSaved() const {
    return !secret_->text().isEmpty() &&
           podcastSectionStored(scope_, PreferenceKeys::podcastIndexApiSecret) == secret_->text();
}

// Derives the look from the present state, so repeated calls do no harm. With the switch on, the
// confirm row closes the group and the switch row becomes a middle one; with it off, both lower
// rows are hidden and the switch row is the last.
void PodcastSection::refresh() {
    const bool on = usePodcastIndex_->shownValue();
    switchTile_->setPosition(on ? ListTilePosition::middle : ListTilePosition::last);
    fieldsTile_->setVisible(on);
    confirmTile_->setVisible(on);
    // The secret field opens once the key field has text, and confirm once the secret field has
    // text. Both checks look at typed text only; confirmPodcastIndex() checks the stored values.
    secret_->setEnabled(!key_->text().isEmpty());
    confirm_->setEnabled(!secret_->text().isEmpty());
    const QColor normal = ThemeController::current().iconColor;
    const QColor saved = QColor::fromRgba(ThemeData::successColor);
    saveKey_->setIcon(Iconz::icon(Iconz::check(), keySaved() ? saved : normal));
    saveSecret_->setIcon(Iconz::icon(Iconz::check(), secretSaved() ? saved : normal));
}

// The genre lists of the pages follow the directory in force; a failure reaches the dialog.
static QCoro::Task<void> podcastSectionReloadGenres(StateScope& scope) {
    auto& manager = scope.read(podcastLoadGenresManagerProvider);
    // The manager may be destroyed while the load is suspended, so its state is read afterwards
    // only through this guarded pointer.
    QPointer<PodcastLoadGenresManager> watched(&manager);
    auto loading = manager.loadGenres();
    (void)co_await std::move(loading);
    // The load's own result is dropped. The error comes from the manager's state and is thrown
    // again, so that the awaiting confirm callback fails with it.
    if (watched && watched->state().hasError()) std::rethrow_exception(watched->state().error());
}

// A free coroutine: the scope is kept in its frame, while the dialog's callback may go first.
static QCoro::Task<bool> podcastSectionUseITunes(StateScope* scope) {
    auto podcasts = scope->services().get<PodcastService>();
    podcasts->initSearchProvider(PodcastSearchProvider::iTunes());
    co_await podcastSectionReloadGenres(*scope);
    // Written last: if the genre reload throws, set(false) is never reached and the stored setting
    // stays as it was.
    auto storing =
        scope->read(settingsBoolManagerProvider(PreferenceKeys::usePodcastIndex)).set(false);
    co_await std::move(storing);
    co_return true;
}

void PodcastSection::switchOff() {
    const auto& l10n = AppLocalizations::of();
    ConfirmationDialogOptions<bool> options;
    options.title = l10n.iTunes() + u"?"_s;
    options.modalLevel = ModalLevel::warning;
    options.onConfirmAsync = [scope = &scope_] { return podcastSectionUseITunes(scope); };
    // The lambda below is a coroutine whose closure is a temporary, so it captures nothing: the
    // future and the toggle pointer are parameters, which live in the coroutine's frame. The
    // guarded pointer covers a section destroyed while the dialog is open.
    auto opened = ConfirmationDialog<bool>::open(this, std::move(options));
    // Cancelled: the switch stays on.
    detachLogged(
        [](Future<Result<bool>> result, QPointer<PreferenceSwitch> toggle) -> QCoro::Task<void> {
            (void)co_await result;
            // Runs after a confirm as well as a cancel: the switch then shows whichever value is
            // stored, false once iTunes was taken and true if nothing changed.
            if (toggle) toggle->showStored();
        }(opened.result, QPointer<PreferenceSwitch>(usePodcastIndex_)),
        kPodcastSectionTag);
}

void PodcastSection::confirmPodcastIndex() {
    const auto& l10n = AppLocalizations::of();
    ConfirmationDialogOptions<bool> options;
    options.title = l10n.usePodcastIndex() + u"?"_s;
    options.onConfirmAsync = [scope = &scope_]() -> QCoro::Task<bool> {
        // Reads the stored credentials, not the fields. With a stored key and a secret that was
        // typed but never saved, `secret` is empty here and the exception below is thrown.
        const QString key = podcastSectionStored(*scope, PreferenceKeys::podcastIndexApiKey);
        const QString secret = podcastSectionStored(*scope, PreferenceKeys::podcastIndexApiSecret);
        // The dialog shows this; the provider in force stays.
        if (key.isEmpty() || secret.isEmpty())
            throw std::runtime_error(
                AppLocalizations::of().podcastIndexKeyAndSecretFirst().toStdString());
        auto podcasts = scope->services().get<PodcastService>();
        podcasts->initSearchProvider(PodcastSearchProvider::podcastIndex(key, secret));
        // A load error passes from here into the dialog. The captured scope is not read after this
        // suspension, so the rest does not depend on the callback object.
        co_await podcastSectionReloadGenres(*scope);
        co_return true;
    };
    ConfirmationDialog<bool>::open(this, std::move(options));
}
