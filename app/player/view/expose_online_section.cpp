/*
 * Two switches each open a form for a scrobbling service: key and secret for Last.fm, a token for
 * ListenBrainz. Typing validates the form, Enter stores a single field, and the form's button
 * starts the set-up as a coroutine through the expose manager. While that runs, a ring shows and
 * the button is disabled; the outcome then appears as a failure text or a connected label.
 * refresh() derives what is visible from the switches, the manager's state and listenBrainzReady_,
 * so each change of these has to be followed by a call to it.
 */
#include "player/view/expose_online_section.h"

#include "common/data/preference_keys.h"
#include "common/view/controls/progress.h"
#include "common/view/icons/iconz.h"
#include "common/view/palette_change_hook.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/manager/expose_manager.h"
#include "player/service/scrobbling/listen_brainz_service.h"
#include "player/service/scrobbling/scrobble_exception.h"
#include "settings/manager/settings_manager.h"
#include "settings/view/credential_field.h"
#include "settings/view/preference_switch.h"
#include "settings/view/settings_list_tile.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kExposeTag = u"ExposeOnlineSection"_s;

// A key with nothing stored gives an empty string, so its field starts blank.
QString exposeStored(StateScope& scope, const QString& key) {
    return scope.read(settingsStringManagerProvider(key)).state().value_or(QString());
}

// Whether the label shows is left to refresh().
QLabel* exposeConnectedLabel(QWidget* parent) {
    auto* label = WidgetX::plainLabel(AppLocalizations::of().connectedTo(), parent);
    label->setObjectName(u"connectedTo"_s);
    return label;
}

QLabel* exposeBrandIcon(QWidget* parent) {
    auto* icon = new QLabel(parent);
    // A pixmap holds fixed colours, so it has to be drawn again for each new palette.
    PaletteChangeHook::follow(
        icon, [icon] { icon->setPixmap(Iconz::icon(Iconz::globe(), {}, 20).pixmap(20, 20)); });
    return icon;
}

// The text under a form for a failed set-up. Made from the error's kind, so that no value
// the user typed can appear in it.
QString exposeFailureText(const std::exception_ptr& error) {
    return ObjectX::localizedErrorMessage(error);
}
}  // namespace

ExposeOnlineSection::ExposeOnlineSection(StateScope& scope, QWidget* parent)
    : SettingsSection(AppLocalizations::of().exposeOnlineHeadline(), {}, parent), scope_(scope) {
    setObjectName(u"exposeOnlineSection"_s);
    const auto& l10n = AppLocalizations::of();

    lastFm_ = new PreferenceSwitch(scope_, PreferenceKeys::enableLastFmScrobbling);
    lastFmTile_ = new SettingsListTile(ListTilePosition::first, {}, l10n.exposeToLastfmTitle(),
                                       l10n.exposeToLastfmSubTitle(), lastFm_);
    lastFmConnected_ = exposeConnectedLabel(lastFmTile_);
    lastFmTile_->setTitleLeading(lastFmConnected_);
    lastFmTile_->setTitleLeading(exposeBrandIcon(lastFmTile_));
    addEntry(lastFmTile_);

    // The Last.fm form.
    auto* lastFmForm = new QWidget;
    auto* column = new QVBoxLayout(lastFmForm);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    state_.lastFmKey = new CredentialField(
        l10n.lastfmApiKey(), exposeStored(scope, PreferenceKeys::lastFmApiKey), lastFmForm);
    state_.lastFmKey->setObjectName(PreferenceKeys::lastFmApiKey);
    state_.lastFmSecret = new CredentialField(
        l10n.lastfmSecret(), exposeStored(scope, PreferenceKeys::lastFmSecret), lastFmForm);
    state_.lastFmSecret->setObjectName(PreferenceKeys::lastFmSecret);
    // The form's fields, messages and error labels are parallel lists: validate() and submit() use
    // one index for all three, so a new field needs an entry in each, in the same order.
    state_.lastFmForm.fields = {state_.lastFmKey, state_.lastFmSecret};
    state_.lastFmForm.emptyMessages = {l10n.lastfmApiKeyEmpty(), l10n.lastfmSecretEmpty()};
    // Each error label goes directly under its field and is appended in field order, which keeps
    // the indexes matched.
    for (CredentialField* field : state_.lastFmForm.fields) {
        column->addWidget(field);
        QLabel* error = CredentialField::errorLabel(lastFmForm);
        state_.lastFmForm.errors << error;
        column->addWidget(error);
    }
    auto* authorizeRow = new QHBoxLayout;
    authorize_ = new QPushButton(l10n.saveAndAuthorize(), lastFmForm);
    authorize_->setObjectName(u"saveAndAuthorize"_s);
    authorizeRow->addWidget(authorize_);
    lastFmRing_ = new Progress(lastFmForm);
    lastFmRing_->setFixedSize(20, 20);
    lastFmRing_->setStrokeWidth(2);
    // The ring shows only while a request runs; authorizeLastFm() turns it on.
    lastFmRing_->hide();
    authorizeRow->addWidget(lastFmRing_);
    authorizeRow->addStretch(1);
    column->addLayout(authorizeRow);
    // Holds the failure of the whole set-up, apart from the labels that belong to single fields.
    lastFmFailure_ = CredentialField::errorLabel(lastFmForm);
    lastFmFailure_->setObjectName(u"lastFmFailure"_s);
    column->addWidget(lastFmFailure_);
    lastFmFormTile_ = new SettingsListTile(ListTilePosition::middle);
    // The form sits in a tile of its own, so refresh() can show or hide it as a whole with the
    // switch.
    lastFmFormTile_->setBody(lastFmForm);
    addEntry(lastFmFormTile_);

    listenBrainz_ = new PreferenceSwitch(scope_, PreferenceKeys::enableListenBrainzScrobbling);
    // Last in the group only while its form is closed; refresh() moves it to the middle when the
    // form opens below it.
    listenBrainzTile_ =
        new SettingsListTile(ListTilePosition::last, {}, l10n.exposeToListenBrainzTitle(),
                             l10n.exposeToListenBrainzSubTitle(), listenBrainz_);
    listenBrainzConnected_ = exposeConnectedLabel(listenBrainzTile_);
    listenBrainzTile_->setTitleLeading(listenBrainzConnected_);
    listenBrainzTile_->setTitleLeading(exposeBrandIcon(listenBrainzTile_));
    addEntry(listenBrainzTile_);

    auto* tokenForm = new QWidget;
    auto* tokenColumn = new QVBoxLayout(tokenForm);
    tokenColumn->setContentsMargins(0, 0, 0, 0);
    tokenColumn->setSpacing(10);
    state_.listenBrainzToken =
        new CredentialField(l10n.listenBrainzApiKey(),
                            exposeStored(scope, PreferenceKeys::listenBrainzApiKey), tokenForm);
    state_.listenBrainzToken->setObjectName(PreferenceKeys::listenBrainzApiKey);
    // The same parallel lists as above, with one entry each.
    state_.listenBrainzForm.fields = {state_.listenBrainzToken};
    state_.listenBrainzForm.emptyMessages = {l10n.listenBrainzApiKeyEmpty()};
    tokenColumn->addWidget(state_.listenBrainzToken);
    state_.listenBrainzForm.errors << CredentialField::errorLabel(tokenForm);
    tokenColumn->addWidget(state_.listenBrainzForm.errors.first());
    auto* saveRow = new QHBoxLayout;
    saveToken_ = new QPushButton(l10n.save(), tokenForm);
    saveToken_->setObjectName(u"saveListenBrainzToken"_s);
    saveRow->addWidget(saveToken_);
    listenBrainzRing_ = new Progress(tokenForm);
    listenBrainzRing_->setFixedSize(20, 20);
    listenBrainzRing_->setStrokeWidth(2);
    listenBrainzRing_->hide();
    saveRow->addWidget(listenBrainzRing_);
    saveRow->addStretch(1);
    tokenColumn->addLayout(saveRow);
    listenBrainzFailure_ = CredentialField::errorLabel(tokenForm);
    listenBrainzFailure_->setObjectName(u"listenBrainzFailure"_s);
    tokenColumn->addWidget(listenBrainzFailure_);
    listenBrainzFormTile_ = new SettingsListTile(ListTilePosition::last);
    listenBrainzFormTile_->setBody(tokenForm);
    addEntry(listenBrainzFormTile_);

    // Every change checks its whole form; Enter stores the field when the form passes.
    const QList<std::pair<CredentialField*, QString>> keyed{
        {state_.lastFmKey, PreferenceKeys::lastFmApiKey},
        {state_.lastFmSecret, PreferenceKeys::lastFmSecret},
        {state_.listenBrainzToken, PreferenceKeys::listenBrainzApiKey}};
    for (const auto& [field, key] : keyed) {
        // The token field is the only one outside the Last.fm form, so this comparison is enough
        // to pick the form.
        const bool isLastFm = field != state_.listenBrainzToken;
        connect(field, &QLineEdit::textChanged, this, [this, isLastFm] {
            validate(isLastFm ? state_.lastFmForm : state_.listenBrainzForm);
        });
        // The handlers outlive the local list, so they keep their own copies of the pointer and
        // the key.
        CredentialField* submitted = field;
        const QString submittedKey = key;
        connect(field, &QLineEdit::returnPressed, this, [this, isLastFm, submitted, submittedKey] {
            submit(isLastFm ? state_.lastFmForm : state_.listenBrainzForm, submitted, submittedKey);
        });
    }
    connect(authorize_, &QPushButton::clicked, this, [this] { authorizeLastFm(); });
    connect(saveToken_, &QPushButton::clicked, this, [this] { setUpListenBrainz(); });
    // The forms open and close with the switches, so a changed switch lays the section out again.
    connect(lastFm_, &PreferenceSwitch::storedChanged, this, [this] { refresh(); });
    connect(listenBrainz_, &PreferenceSwitch::storedChanged, this, [this] { refresh(); });
    // Authorization can change without a press here, and the connected label has to follow it.
    scope.watch(exposeManagerProvider, this, [this] { refresh(); });
    auto& registry = scope.services();
    // The service is fetched only if it is registered; without it, or without a client,
    // ListenBrainz starts as not connected.
    listenBrainzReady_ = registry.isRegistered<ListenBrainzService>() &&
                         registry.get<ListenBrainzService>()->hasClient();
    // Sets the first visibility of forms and labels, once everything it touches exists.
    refresh();
}

// Marks each empty field and returns true only if none is empty. Text of spaces alone counts as
// empty. The loop does not stop at the first empty field, so every label is brought up to date:
// with the key "abc" and a blank secret, the key's error is cleared, the secret's appears and the
// result is false.
bool ExposeOnlineSection::validate(const ExposeOnlineSectionState::Form& form) {
    bool valid = true;
    for (qsizetype i = 0; i < form.fields.size(); ++i) {
        const bool empty = form.fields[i]->text().trimmed().isEmpty();
        form.errors[i]->setText(empty ? form.emptyMessages[i] : QString());
        form.errors[i]->setVisible(empty);
        valid = valid && !empty;
    }
    return valid;
}

// Can be called at any time and in any number, as it only derives visibility and positions from
// the present values. With ListenBrainz on, its tile becomes a middle one and the form under it
// closes the group; with it off, the tile is last again.
void ExposeOnlineSection::refresh() {
    const bool lastFmOn = lastFm_->shownValue();
    const bool listenBrainzOn = listenBrainz_->shownValue();
    const bool authorized = scope_.read(exposeManagerProvider).state();
    lastFmConnected_->setVisible(lastFmOn && authorized);
    lastFmFormTile_->setVisible(lastFmOn);
    listenBrainzTile_->setPosition(listenBrainzOn ? ListTilePosition::middle
                                                  : ListTilePosition::last);
    listenBrainzFormTile_->setVisible(listenBrainzOn);
    listenBrainzConnected_->setVisible(listenBrainzOn && listenBrainzReady_);
    // Once the manager reports authorization, the waiting ring and an earlier failure no longer
    // apply.
    if (authorized) {
        lastFmRing_->hide();
        lastFmFailure_->hide();
        authorize_->setEnabled(true);
    }
}

// The whole form has to pass, yet only the field in which Enter was pressed is stored. Enter in
// the key field with an empty secret therefore stores nothing and shows the secret's message.
void ExposeOnlineSection::submit(const ExposeOnlineSectionState::Form& form, CredentialField* field,
                                 const QString& key) {
    if (!validate(form)) return;
    // A store that refuses the value says so under the field.
    QLabel* error = form.errors.value(form.fields.indexOf(field));
    detachLogged(CredentialField::store(scope_, key, field->text(), error), kExposeTag);
}

// Runs in two parts: the form is checked and put into its waiting state at once, then a coroutine
// awaits the manager and restores the form.
void ExposeOnlineSection::authorizeLastFm() {
    // Empty fields would erase the stored credentials: nothing starts until both are given.
    if (!validate(state_.lastFmForm)) return;
    lastFmFailure_->hide();
    lastFmRing_->show();
    authorize_->setEnabled(false);
    // The texts are copied now, so edits made during the wait do not affect this attempt.
    LastFmCredentials credentials{state_.lastFmKey->text(), state_.lastFmSecret->text()};
    // The lambda captures nothing on purpose: the closure is gone after this statement, while the
    // coroutine may still be suspended. Parameters are moved into the coroutine's own frame and
    // live as long as it does.
    auto running = [](QPointer<ExposeOnlineSection> self,
                      LastFmCredentials credentials) -> QCoro::Task<void> {
        std::exception_ptr failure;
        try {
            // No test of self is needed yet, because a QCoro task starts running at once, inside
            // this call on a living section.
            auto authorizing =
                self->scope_.read(exposeManagerProvider).authorizeLastFm(credentials);
            co_await std::move(authorizing);
        } catch (const LastfmAuthorizationException& error) {
            // A newer press took over; its own outcome is shown.
            if (error.reason() == LastfmAuthorizationException::Reason::superseded) co_return;
            // The error is kept for later, so that success and failure share the clean-up below,
            // after the check that the section still exists.
            failure = std::current_exception();
        } catch (...) {
            failure = std::current_exception();
        }
        // The settings page may have been closed during the wait; the QPointer is null then and no
        // widget may be touched.
        if (!self) co_return;
        self->lastFmRing_->hide();
        self->authorize_->setEnabled(true);
        if (failure) {
            self->lastFmFailure_->setText(exposeFailureText(failure));
            self->lastFmFailure_->show();
        }
        // The connected label depends on the manager's state, which may have changed during the
        // wait.
        self->refresh();
    }(QPointer<ExposeOnlineSection>(this), std::move(credentials));
    detachLogged(std::move(running), kExposeTag);
}

// Follows the same course as authorizeLastFm(), with a single token and no case for a superseded
// attempt.
void ExposeOnlineSection::setUpListenBrainz() {
    if (!validate(state_.listenBrainzForm)) return;
    listenBrainzFailure_->hide();
    listenBrainzRing_->show();
    saveToken_->setEnabled(false);
    // Passed as parameters and not captured, for the same reason as in authorizeLastFm().
    auto running = [](QPointer<ExposeOnlineSection> self, QString token) -> QCoro::Task<void> {
        std::exception_ptr failure;
        try {
            auto setting = self->scope_.read(exposeManagerProvider).initListenBrains(token);
            co_await std::move(setting);
        } catch (...) {
            failure = std::current_exception();
        }
        // From here on the section's members are used again, so it has to have survived the wait.
        if (!self) co_return;
        self->listenBrainzRing_->hide();
        self->saveToken_->setEnabled(true);
        // The latest attempt decides: a failure takes the connected label away even if an earlier
        // token had worked.
        self->listenBrainzReady_ = !failure;
        if (failure) {
            self->listenBrainzFailure_->setText(exposeFailureText(failure));
            self->listenBrainzFailure_->show();
        }
        // listenBrainzReady_ is a plain field that nothing watches, so its new value shows only
        // through this call.
        self->refresh();
    }(QPointer<ExposeOnlineSection>(this), state_.listenBrainzToken->text());
    // The click handler returns here while the set-up may still be waiting for its answer.
    detachLogged(std::move(running), kExposeTag);
}
