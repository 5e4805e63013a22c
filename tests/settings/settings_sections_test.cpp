/*
 * Tests the sections of the settings page as widgets: a click or typed text goes through the
 * settings managers to the service or the secure store, and the widgets follow the confirmed
 * state. Fixtures build on each other: the base one adds shell pages and a setter, others add fake
 * downloads, a loopback Last.fm or the services of the whole page. Most writes end later, so tests
 * wait for a visible change before they go on. Time-based steps run on the fixture's clock, which
 * moves only when a test advances it. The last group builds the whole page and saves pictures of
 * it on request.
 */
#include "common/navigation/page_ids.h"
#include "common/navigation/shell_pages.h"
#include "common/view/controls/progress.h"
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/dialogs/modal_overlay.h"
#include "custom_content/service/custom_content_service.h"
#include "custom_content/view/collection_transfer_buttons.h"
#include "custom_content/view/podcast_section.h"
#include "l10n/app_localizations.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/service/scrobbling/expose_service.h"
#include "player/service/scrobbling/lastfm_service.h"
#include "player/service/scrobbling/listen_brainz_service.h"
#include "player/view/expose_online_section.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/download_service.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/settings_view_fixture.h"
#include "settings/view/credential_field.h"
#include "settings/view/lyrics_section.h"
#include "settings/view/preference_switch.h"
#include "settings/view/settings_button.h"
#include "settings/view/settings_list_tile.h"
#include "settings/view/theme_section.h"
#include "support/fake_external_path_service.h"
#include "support/loopback_http_server.h"
#include "support/recording_url_opener.h"

#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Overlays with another kind of card, such as the colour dialog, are left out.
QList<ConfirmationDialogView*> openDialogs(QWidget* window) {
    QList<ConfirmationDialogView*> out;
    for (ModalOverlay* overlay : ModalOverlay::openOverlays(window))
        if (auto* view = qobject_cast<ConfirmationDialogView*>(overlay->card())) out << view;
    return out;
}

class SettingsSectionsTest : public SettingsViewTest {
protected:
    std::shared_ptr<ShellPages> pages = std::make_shared<ShellPages>();
    void SetUp() override {
        SettingsViewTest::SetUp();
        // The settings button leaves full window mode through this hook, not by touching the
        // manager itself, so without it the first test would stay in that mode.
        pages->leaveFullWindowMode = [this] {
            scope->read(fullWindowModeManagerProvider).setFullWindowMode(false);
        };
        ServiceRegistry::instance().registerInstance(pages);
    }
    // Writes past the managers, so they must be invalidated to see the value. That renews the
    // settings managers as a group, and an object that still holds the old ones has to be created
    // again.
    void set(const QString& key, const QVariant& value) {
        awaitSync(settings->service->setValue(key, value));
        invalidateSettingsManagers(*scope);
        settle();
    }
    // Replaces the whole text. QLineEdit then emits textChanged but not textEdited, and it works
    // on a disabled field too.
    static void typeInto(QLineEdit* field, const QString& text) { field->setText(text); }
};

TEST_F(SettingsSectionsTest, ASettingsButtonLeavesFullWindowModeThenOpensItsSectionAfter300Ms) {
    auto& fullWindow = scope->read(fullWindowModeManagerProvider);
    fullWindow.setFullWindowMode(true);
    auto* button = show(new SettingsButton(*scope, SettingsButtonMode::icon, 3));
    ASSERT_NE(button->button(), nullptr);
    EXPECT_EQ(button->button()->toolTip(), u"Settings"_s);
    button->button()->click();
    settle();
    // Full window mode ends with the click itself, while the page and the section index wait for
    // the delay.
    EXPECT_FALSE(fullWindow.state());
    EXPECT_NE(routing->state(), PageIds::settings);
    // One millisecond short of the delay nothing may have moved; the next one triggers both
    // changes.
    clock.advance(Millis(SettingsButton::delayMs - 1));
    EXPECT_EQ(scope->read(settingsScrollIndexProvider).state(), 0);
    clock.advance(Millis(1));
    settle();
    EXPECT_EQ(scope->read(settingsScrollIndexProvider).state(), 3);
    EXPECT_EQ(routing->state(), PageIds::settings);

    // The side-panel entry opens the page at the section last chosen, and shows it selected.
    routing->push(u"localAudio"_s);
    int closedDrawer = 0;
    auto* tile = show(new SettingsTile(*scope, [&] { ++closedDrawer; }));
    EXPECT_FALSE(tile->isSelected());
    // The click goes to a corner of the tile, so the tile itself has to react and not just a
    // button inside it.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_EQ(closedDrawer, 1);
    EXPECT_EQ(routing->state(), PageIds::settings);
    EXPECT_TRUE(tile->isSelected());
    EXPECT_EQ(scope->read(settingsScrollIndexProvider).state(), 3);
}

TEST_F(SettingsSectionsTest, TheThemeSectionShowsItsUnsetDefaultsAndStoresEachChange) {
    auto* section = show(new ThemeSection(*scope));
    // Nothing is stored yet, so these are the defaults the section applies to unset keys. The
    // custom colour depends on two switches: it can be chosen once the player colour is off, and
    // its tile shows once it is on.
    EXPECT_EQ(section->selectedThemeIndex(), 0);
    EXPECT_EQ(section->iconSetButton()->text(), u"Apple style"_s);
    EXPECT_TRUE(section->usePlayerColorSwitch()->isChecked());
    EXPECT_FALSE(section->useCustomColorSwitch()->isEnabled());
    EXPECT_FALSE(section->colorTile()->isVisibleTo(section));

    section->themeModeButtons()[2]->click();
    section->usePlayerColorSwitch()->click();
    // The second switch follows the confirmed value of the first, so it cannot be clicked right
    // after the first click.
    ASSERT_TRUE(waitUntil([&] { return section->useCustomColorSwitch()->isEnabled(); }));
    section->useCustomColorSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return section->colorTile()->isVisibleTo(section); }));
    EXPECT_EQ(settings->service->getInt(u"themeIndex"_s), 2);
    EXPECT_EQ(settings->service->getBool(u"usePlayerColor"_s), false);
    EXPECT_EQ(section->selectedThemeIndex(), 2);

    // Every colour picked is stored at once; cancelling keeps the last one.
    // As confirmed by the store: what the section shows.
    auto stored = [&] {
        return scope->read(settingsIntManagerProvider(u"customThemeColor"_s)).state();
    };
    section->colorButton()->click();
    settle();
    ColorPickerDialog* dialog = section->colorDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog hangs on the window, not on the section that opened it.
    EXPECT_EQ(ModalOverlay::of(dialog)->parentWidget(), window.get());
    EXPECT_EQ(dialog->heading(), u"Select color"_s);
    ColorPicker* picker = dialog->picker();
    EXPECT_EQ(picker->color().rgba(), ThemeSection::defaultCustomColor);
    // Leads to the page with the primary swatches, which the two grid clicks below need.
    picker->pickerTypeButton(ColorPicker::PickerType::primary)->click();
    settle();
    const QList<ColorSwatch>& primaries = ColorSwatches::primaries();
    QTest::mouseClick(picker->swatchGrid(), Qt::LeftButton, {},
                      picker->swatchGrid()->swatchRect(5).center());
    // The main colour of swatch 5 must be stored before a shade is picked, which proves that the
    // first click alone is a change and not just a step towards the shade.
    ASSERT_TRUE(waitUntil([&] { return stored() == qint64(primaries[5].main.rgba()); }));
    QTest::mouseClick(picker->shadeGrid(), Qt::LeftButton, {},
                      picker->shadeGrid()->swatchRect(2).center());
    ASSERT_TRUE(waitUntil([&] { return stored() == qint64(primaries[5].shades[2].rgba()); }));
    // Cancelling closes the dialog and undoes nothing: shade 2 of swatch 5 stays stored.
    dialog->cancelButton()->click();
    settle();
    EXPECT_TRUE(ModalOverlay::openOverlays(window.get()).isEmpty());
    EXPECT_EQ(settings->service->getInt(u"customThemeColor"_s),
              qint64(primaries[5].shades[2].rgba()));

    // Opened again, it shows the stored colour on its page.
    section->colorButton()->click();
    settle();
    ASSERT_NE(section->colorDialog(), nullptr);
    // Fetched anew, since the earlier picker belonged to the closed dialog. The page, swatch 5 and
    // shade 2 have to be worked out from the stored colour number.
    picker = section->colorDialog()->picker();
    EXPECT_EQ(picker->color().rgba(), primaries[5].shades[2].rgba());
    EXPECT_EQ(picker->pickerType(), ColorPicker::PickerType::primary);
    EXPECT_EQ(picker->swatchGrid()->selected(), 5);
    EXPECT_EQ(picker->shadeGrid()->selected(), 2);
}

TEST_F(SettingsSectionsTest, LyricsSourceFollowsItsSwitchAndAnUnknownNameShowsTheFirstSource) {
    set(u"onlineLyricsSource"_s, u"elsewhere"_s);
    // Built after the unknown source name was stored, so its first display already has to cope
    // with it.
    auto* section = show(new LyricsSection(*scope));
    EXPECT_TRUE(section->onlineSwitch()->isChecked());
    EXPECT_EQ(section->onlineTile()->position(), ListTilePosition::first);
    EXPECT_TRUE(section->sourceTile()->isVisibleTo(section));
    EXPECT_EQ(section->sourceButton()->text(), u"LrcLib"_s);
    section->onlineSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return !section->sourceTile()->isVisibleTo(section); }));
    // With the source row hidden the switch is the sole row left, so its tile changes from first
    // to single.
    EXPECT_EQ(section->onlineTile()->position(), ListTilePosition::single);
}

// Keeps what the downloads index is asked to delete.
// Export and import wait in a dialog under their own title; an import that succeeded runs
// its follow-up (the radio section's reload of the starred stations); remove-all asks first.
TEST_F(SettingsSectionsTest,
       CollectionTransferButtonsWaitUnderTheirTitlesAndFollowASuccessfulImport) {
    auto paths = std::make_shared<FakeExternalPathService>();
    // Only the path service is real here, and the other collaborators are null, so the cases have
    // to stay on a route that ends with the fake.
    ServiceRegistry::instance().registerInstance(std::make_shared<CustomContentService>(
        paths, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    const auto& l10n = AppLocalizations::of();
    int imports = 0;
    CollectionTransferButtons::Setup setup;
    setup.exportAction = {u"exportStations"_s, l10n.exportStarredStationsToOpmlFile(),
                          l10n.exportingStationsPleaseWait()};
    setup.exporter = &CustomContentService::exportStarredStationsToOpmlFile;
    setup.importAction = {u"importStations"_s, l10n.importStarredStationsFromOpmlFile(),
                          l10n.importingStationsPleaseWait()};
    setup.importer = &CustomContentService::importStarredStationsFromOpmlFile;
    setup.afterImport = [&imports] { ++imports; };
    setup.removeAction = {u"removeAllStations"_s, l10n.removeAllStarredStations(), {}};
    setup.removeKind = WipeType::radio;
    auto* host = show(new QWidget);
    // The set-up is moved away and must not be used after this line. Its follow-up holds a
    // reference to the import counter, which lives as long as the test.
    const auto buttons = CollectionTransferButtons::build(host, *scope, std::move(setup));
    buttons.row->setParent(host);
    buttons.row->show();
    EXPECT_EQ(buttons.exportButton->toolTip(), l10n.exportStarredStationsToOpmlFile());
    EXPECT_EQ(buttons.removeButton->objectName(), u"removeAllStations"_s);
    // Finds the first dialog anywhere in the window, so a case may start only when the dialog of
    // the one before is gone.
    auto dialog = [this] { return window->findChild<ConfirmationDialogView*>(); };
    // The dialog goes with a deferred delete, which QTest's wait runs.
    auto noDialog = [&] {
        return waitUntil([&] { return dialog() == nullptr; }, std::chrono::seconds(5));
    };

    // importsAfter is a running total over the cases, not a count for one case.
    struct Case {
        QToolButton* button;
        QString title;
        std::optional<QString> failure;
        int importsAfter;
    };
    // The export leaves the total at 0, the first import raises it to 1, and the failed import
    // must leave it at 1.
    for (const Case& c : {Case{buttons.exportButton, l10n.exportingStationsPleaseWait(), {}, 0},
                          Case{buttons.importButton, l10n.importingStationsPleaseWait(), {}, 1},
                          Case{buttons.importButton, l10n.importingStationsPleaseWait(),
                               u"The portal is gone"_s, 1}}) {
        // A fresh gate for each case keeps the fake service waiting, so that the loading dialog
        // can be looked at before the work ends.
        Completer<void> gate;
        paths->holdUntil = gate.future();
        paths->failWith = c.failure;
        c.button->click();
        // Looked up without a wait: the dialog has to be there as soon as the click returns.
        ConfirmationDialogView* view = dialog();
        ASSERT_NE(view, nullptr) << c.title.toStdString();
        EXPECT_TRUE(view->isLoading());
        EXPECT_EQ(view->heading(), c.title);
        gate.complete();
        // After a success the dialog closes by itself. After a failure it stays with the reason
        // until OK is pressed.
        if (c.failure) {
            ASSERT_TRUE(waitUntil([view] { return view->isFailed(); }, std::chrono::seconds(5)));
            EXPECT_TRUE(view->errorText().contains(*c.failure));
            view->pressOk();
        }
        ASSERT_TRUE(noDialog()) << c.title.toStdString();
        EXPECT_EQ(imports, c.importsAfter) << c.title.toStdString();
    }

    buttons.removeButton->click();
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }, std::chrono::seconds(5)));
    EXPECT_EQ(dialog()->heading(), l10n.removeAllStarredStationsConfirm());
    // A click beside the dialog must not dismiss the question; it has to be answered with one of
    // its buttons.
    EXPECT_FALSE(dialog()->barrierDismissible());
    dialog()->pressCancel();
    ASSERT_TRUE(noDialog());
}

// Counts the requests to delete all downloads and does nothing else, so a test can tell whether
// changing the folder would have emptied the index. The bare co_return bodies finish at once.
class RecordingDownloadIndex : public DownloadIndex {
public:
    QCoro::Task<void> addDownload(QString, QString, QString) override { co_return; }
    QCoro::Task<void> removeDownload(QString, QString) override { co_return; }
    QCoro::Task<void> removeAllDownloads() override {
        ++removals;
        co_return;
    }
    QCoro::Task<void> loadDownloads() override { co_return; }
    std::optional<QString> getDownloadPath(const std::optional<Audio>&) override {
        return std::nullopt;
    }
    int removals = 0;
};

class PodcastSectionTest : public SettingsSectionsTest {
protected:
    std::shared_ptr<FakeExternalPathService> dialogs = std::make_shared<FakeExternalPathService>();
    std::shared_ptr<RecordingDownloadIndex> index = std::make_shared<RecordingDownloadIndex>();
    QTemporaryDir downloads;
    void SetUp() override {
        SettingsSectionsTest::SetUp();
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance<ExternalPathService>(dialogs);
        registry.registerInstance<DownloadIndex>(index);
        // The download service gets the index through a function rather than directly. The fixture
        // keeps the same index in a member, where tests read the count.
        auto service = std::make_shared<DownloadService>(
            dialogs, settings->service, std::make_shared<QNetworkAccessManager>(), nullptr,
            [this]() -> std::shared_ptr<DownloadIndex> { return index; });
        registry.registerInstance(service);
        // Stored before a section is built, so the first read finds it and no invalidation is
        // needed.
        awaitSync(settings->service->setValue(u"downloadsCustomDir"_s, downloads.path()));
    }
};

TEST_F(PodcastSectionTest, ACancelledDownloadsFolderDialogDeletesNothing) {
    auto* section = show(new PodcastSection(*scope));
    ASSERT_TRUE(waitUntil(
        [&] { return section->downloadsTile()->tile()->description() == downloads.path(); }));
    // Two answers that change nothing: the dialog cancelled, and the current folder chosen again.
    // Both come after the user has confirmed the warning.
    for (const std::optional<QString>& answer :
         {std::optional<QString>{}, std::optional<QString>{downloads.path()}}) {
        dialogs->folder = answer;
        section->downloadsTile()->selectButton()->click();
        settle();
        auto dialogsOpen = openDialogs(window.get());
        ASSERT_EQ(dialogsOpen.size(), 1);
        EXPECT_EQ(dialogsOpen[0]->findChild<QLabel*>() != nullptr, true);
        dialogsOpen[0]->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return openDialogs(window.get()).isEmpty(); }));
    }
    // Both rounds got as far as the folder dialog, so the 0 removals below are not due to an
    // earlier stop.
    EXPECT_EQ(dialogs->asked, 2);
    EXPECT_EQ(index->removals, 0);
    EXPECT_EQ(settings->service->getString(u"downloadsCustomDir"_s), downloads.path());
}

TEST_F(PodcastSectionTest, PodcastIndexCredentialsGoToTheSecureStoreOnlyAndConfirmWantsThemSaved) {
    auto* section = show(new PodcastSection(*scope));
    EXPECT_FALSE(section->podcastIndexSwitch()->isChecked());
    // The position follows the rows on show: last while the credential fields are hidden, middle
    // once they appear below the switch.
    EXPECT_EQ(section->switchTile()->position(), ListTilePosition::last);
    EXPECT_FALSE(section->keyField()->isVisibleTo(section));

    section->podcastIndexSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return section->keyField()->isVisibleTo(section); }));
    EXPECT_EQ(section->switchTile()->position(), ListTilePosition::middle);
    EXPECT_EQ(section->keyField()->echoMode(), QLineEdit::Password);
    // Tells input methods that the text is sensitive and should not be kept in their dictionaries.
    EXPECT_TRUE(section->keyField()->inputMethodHints() & Qt::ImhSensitiveData);
    EXPECT_EQ(section->keyField()->placeholderText(), u"Podcast Index Api Key"_s);
    // The form opens step by step: the secret needs a key first, and confirming needs both texts.
    EXPECT_FALSE(section->secretField()->isEnabled());
    EXPECT_FALSE(section->confirmButton()->isEnabled());
    // Empty fields equal the keys never stored, but show no saved mark.
    EXPECT_FALSE(section->keySaved());
    EXPECT_FALSE(section->secretSaved());

    const QString key = u"PIKEY-123456"_s, secret = u"PISECRET-abcdef"_s;
    typeInto(section->keyField(), key);
    typeInto(section->secretField(), secret);
    EXPECT_TRUE(section->secretField()->isEnabled());
    EXPECT_TRUE(section->confirmButton()->isEnabled());
    // Typed text is not a saved key; the mark appears after the save has been confirmed.
    EXPECT_FALSE(section->keySaved());

    // Confirming before saving fails inside the dialog and changes nothing.
    section->confirmButton()->click();
    settle();
    auto open = openDialogs(window.get());
    ASSERT_EQ(open.size(), 1);
    // The check for saved credentials runs as the dialog's own action, so its failure turns the
    // open dialog to the failed state. The message must not quote what was typed.
    open[0]->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return open[0]->isFailed(); }));
    EXPECT_FALSE(open[0]->errorText().contains(key));
    EXPECT_EQ(open[0]->errorText(), u"Save the Podcast Index key and secret first"_s);
    open[0]->okButton()->click();
    settle();

    section->saveKeyButton()->click();
    section->saveSecretButton()->click();
    // Two separate writes, so both marks are awaited before the stores are compared.
    ASSERT_TRUE(waitUntil([&] { return section->keySaved() && section->secretSaved(); }));
    EXPECT_EQ(settings->secure->entries().value(u"podcastIndexApiKey"_s), key);
    EXPECT_EQ(settings->secure->entries().value(u"podcastIndexApiSecret"_s), secret);
    // The raw bytes of the preferences file are searched, which would also reveal a value stored
    // there under another name. The log and the tip of the field must not give it away either.
    const QByteArray file = settings->fileBytes();
    EXPECT_FALSE(file.contains(key.toUtf8()));
    EXPECT_FALSE(file.contains(secret.toUtf8()));
    EXPECT_FALSE(logged(key));
    EXPECT_FALSE(logged(secret));
    EXPECT_TRUE(section->keyField()->toolTip().isEmpty());

    // Cancelling the switch-off keeps Podcast Index on.
    section->podcastIndexSwitch()->click();
    settle();
    open = openDialogs(window.get());
    ASSERT_EQ(open.size(), 1);
    open[0]->cancelButton()->click();
    settle();
    // The click has to be undone on the switch itself, not just kept from the stored setting.
    EXPECT_TRUE(section->podcastIndexSwitch()->isChecked());
    EXPECT_EQ(settings->service->getBool(u"usePodcastIndex"_s), true);
}

// A secure store that refuses the value: the reason shows under the form, nothing is taken
// as saved, and the next save that succeeds clears it.
TEST_F(PodcastSectionTest, ASaveThatTheSecureStoreRefusesShowsWhyUnderTheFields) {
    auto* section = show(new PodcastSection(*scope));
    section->podcastIndexSwitch()->click();
    ASSERT_TRUE(waitUntil([&] { return section->keyField()->isVisibleTo(section); }));
    const QString key = u"PIKEY-refused"_s;
    typeInto(section->keyField(), key);
    EXPECT_FALSE(section->saveFailure()->isVisibleTo(section));

    // Made unreachable after the form is open, so the save is the step that fails.
    settings->secure->setReachable(false);
    section->saveKeyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return section->saveFailure()->isVisibleTo(section); }));
    // The catalogue's sentence; the store's own words ("test store offline", a D-Bus path
    // for the real one) are for the log only.
    EXPECT_EQ(section->saveFailure()->text(), AppLocalizations::of().secureStoreUnavailable());
    EXPECT_FALSE(section->saveFailure()->text().contains(u"offline"_s));
    EXPECT_FALSE(section->saveFailure()->text().contains(key));
    EXPECT_FALSE(section->keySaved());
    // Together with the absent mark this shows that the refused key was neither stored nor taken
    // as stored.
    EXPECT_TRUE(settings->secure->entries().isEmpty());

    settings->secure->setReachable(true);
    section->saveKeyButton()->click();
    ASSERT_TRUE(waitUntil([&] { return section->keySaved(); }));
    // A save that works takes the old reason away, without a new edit of the field.
    EXPECT_FALSE(section->saveFailure()->isVisibleTo(section));
}

// --- The online services
// -------------------------------------------------------------------------------------------

// A Last.fm that hands out tokens and answers sessions once `approved` is set.
class ExposeSectionTest : public SettingsSectionsTest {
protected:
    // Declared before the services, so it is destroyed after them and still listens while they go.
    LoopbackHttpServer server;
    RecordingUrlOpener::Installed browser;
    // Read by the handler at each request, so a test can grant the approval between two polls.
    std::atomic<bool> approved{false};
    std::shared_ptr<LastfmService> lastfm;
    std::shared_ptr<ListenBrainzService> listenBrainz;

    void SetUp() override {
        SettingsSectionsTest::SetUp();
        // One address serves both calls, told apart by the method field of the form body. A
        // session request before the approval falls through to the 403 with error 14, which the
        // service must take as not yet and keep polling.
        server.on("POST", u"/2.0/"_s, [this](const LoopbackRequest& r) {
            const QUrlQuery form(QString::fromUtf8(r.body));
            const QString method = form.queryItemValue(u"method"_s);
            if (method == u"auth.getToken"_s) return LoopbackResponse::json(R"({"token":"tok"})");
            if (method == u"auth.getSession"_s && approved)
                return LoopbackResponse::json(
                    R"({"session":{"name":"user","key":"granted","subscriber":0}})");
            return LoopbackResponse::json(R"({"error":14,"message":"Unauthorized Token"})", 403);
        });
        ScrobblingOptions options;
        options.endpoints.lastFmApi = server.url(u"/2.0/"_s);
        options.endpoints.listenBrainzApi = server.baseUrl();
        options.transferTimeout = std::chrono::seconds(2);
        auto network = std::make_shared<QNetworkAccessManager>();
        // The service takes its polling waits from the test clock, while its requests run over
        // real sockets. That is why tests both advance the clock and wait for the server.
        lastfm = std::make_shared<LastfmService>(settings->service, network, options, &clock);
        listenBrainz = std::make_shared<ListenBrainzService>(settings->service, network, options);
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(lastfm);
        registry.registerInstance(listenBrainz);
        registry.registerInstance(std::make_shared<ExposeService>(lastfm, listenBrainz));
        set(u"enableLastFmScrobbling"_s, true);
    }
    // Counts over the whole test from the server's record, leaving out token requests, so expected
    // numbers are totals and not steps.
    int sessionRequests() const {
        int n = 0;
        for (const auto& r : server.requests())
            if (QUrlQuery(QString::fromUtf8(r.body)).queryItemValue(u"method"_s) ==
                u"auth.getSession"_s)
                ++n;
        return n;
    }
    // Moves the clock and lets the session request it starts end and the next wait begin.
    void advance(std::chrono::milliseconds delta, int expectedSessionRequests,
                 const std::function<bool()>& ended) {
        clock.advance(delta);
        // The request count alone is not enough. Until the next timer is pending, another advance
        // would pass before the service waits on the clock, and a poll would be lost. When polling
        // is over no timer comes, so the caller's condition ends the wait instead.
        ASSERT_TRUE(waitUntil([&] {
            return sessionRequests() == expectedSessionRequests &&
                   (clock.pendingTimers() == 1 || ended());
        }));
    }
};

TEST_F(ExposeSectionTest, TheLastFmFormRefusesEmptyFieldsAndStoresOnlyAValidSubmit) {
    struct Case {
        const char* name;
        QString key, secret;
        enum { enterInKey, enterInSecret, authorize } action;
        QStringList errors;  // shown under the key, then the secret
        std::optional<QString> storedKey, storedSecret;
        bool authorizing;
    };
    const QString keyEmpty = u"Please enter an API key"_s,
                  secretEmpty = u"Please enter the shared secret"_s;
    // The order matters, since stored values last from case to case: the three refused submits
    // come first and expect no key at all, then k1 is stored, and the last case replaces it with
    // k2. Enter in a field submits that field, while the authorise button submits both and is the
    // one action that starts an authorisation.
    const std::vector<Case> cases{
        {"enter in the secret with no key",
         u""_s,
         u"s1"_s,
         Case::enterInSecret,
         {keyEmpty, u""_s},
         {},
         {},
         false},
        {"both empty, authorise",
         u""_s,
         u""_s,
         Case::authorize,
         {keyEmpty, secretEmpty},
         {},
         {},
         false},
        {"key only, authorise",
         u"k1"_s,
         u""_s,
         Case::authorize,
         {u""_s, secretEmpty},
         {},
         {},
         false},
        {"enter in the key, both given",
         u"k1"_s,
         u"s1"_s,
         Case::enterInKey,
         {u""_s, u""_s},
         u"k1"_s,
         {},
         false},
        {"authorise, both given",
         u"k2"_s,
         u"s2"_s,
         Case::authorize,
         {u""_s, u""_s},
         u"k2"_s,
         u"s2"_s,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new section for each case, so no text or error carries over on screen. What an earlier
        // case stored stays, and typing replaces whatever the fields were filled with.
        auto* section = show(new ExposeOnlineSection(*scope));
        const auto& state = section->state();
        typeInto(state.lastFmKey, c.key);
        typeInto(state.lastFmSecret, c.secret);
        if (c.action == Case::enterInKey) QTest::keyClick(state.lastFmKey, Qt::Key_Return);
        if (c.action == Case::enterInSecret) QTest::keyClick(state.lastFmSecret, Qt::Key_Return);
        if (c.action == Case::authorize) section->authorizeButton()->click();
        settle();
        for (int i = 0; i < 2; ++i) {
            QLabel* error = state.lastFmForm.errors[i];
            // A hidden label may still hold an old text, so it counts as empty.
            EXPECT_EQ(error->isVisibleTo(section) ? error->text() : QString(), c.errors[i]) << i;
        }
        if (c.storedKey)
            EXPECT_TRUE(waitUntil(
                [&] { return settings->service->getString(u"lastFmApiKey"_s) == c.storedKey; }));
        else
            EXPECT_EQ(settings->service->getString(u"lastFmApiKey"_s), std::nullopt);
        if (c.storedSecret) {
            EXPECT_TRUE(waitUntil(
                [&] { return settings->service->getString(u"lastFmSecret"_s) == c.storedSecret; }));
        }
        EXPECT_EQ(section->lastFmRing()->isVisibleTo(section), c.authorizing);
        // Only the last case opens the browser, so the total is 1 there and 0 before it.
        if (c.authorizing)
            EXPECT_TRUE(waitUntil([&] { return browser.opener->opened.size() == 1; }));
        else
            EXPECT_TRUE(browser.opener->opened.isEmpty());
        // In the last case the authorisation is still running. It belongs to the service, so it
        // has to go on without the section that started it.
        delete section;
        settle();
    }
    // The last authorisation ends.
    approved = true;
    // The end condition is true from the start because no widget is left to ask, so this waits
    // just for the first session request.
    advance(std::chrono::seconds(10), 1, [] { return true; });
    ASSERT_TRUE(waitUntil([&] { return lastfm->isAuthorized(); }));
}

TEST_F(ExposeSectionTest, AnEnterThatTheSecureStoreRefusesShowsWhyUnderTheField) {
    auto* section = show(new ExposeOnlineSection(*scope));
    const auto& state = section->state();
    typeInto(state.lastFmKey, u"k1"_s);
    typeInto(state.lastFmSecret, u"s1"_s);
    settings->secure->setReachable(false);
    // Enter here submits the secret alone, so the reason belongs under the second field and the
    // key's error label stays hidden.
    QTest::keyClick(state.lastFmSecret, Qt::Key_Return);
    QLabel* error = state.lastFmForm.errors[1];
    ASSERT_TRUE(waitUntil([&] { return error->isVisibleTo(section); }));
    EXPECT_EQ(error->text(), AppLocalizations::of().secureStoreUnavailable());
    EXPECT_FALSE(error->text().contains(u"s1"_s));
    EXPECT_FALSE(state.lastFmForm.errors[0]->isVisibleTo(section));
    EXPECT_EQ(settings->service->getString(u"lastFmSecret"_s), std::nullopt);

    settings->secure->setReachable(true);
    // The same text is sent again without an edit; once the store takes it, the old error has to
    // go.
    QTest::keyClick(state.lastFmSecret, Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([&] { return settings->service->getString(u"lastFmSecret"_s) == u"s1"_s; }));
    EXPECT_FALSE(error->isVisibleTo(section));
}

TEST_F(ExposeSectionTest, TheAuthorisationShowsItsRingWhilePollingThenConnectedToOrItsFailure) {
    auto* section = show(new ExposeOnlineSection(*scope));
    EXPECT_FALSE(section->lastFmConnected()->isVisibleTo(section));
    typeInto(section->state().lastFmKey, u"key-1"_s);
    typeInto(section->state().lastFmSecret, u"secret-1"_s);
    section->authorizeButton()->click();
    // The browser opens after the token has arrived. Moving the clock before that would not reach
    // a poll.
    ASSERT_TRUE(waitUntil([&] { return browser.opener->opened.size() == 1; }));
    EXPECT_TRUE(section->lastFmRing()->isVisibleTo(section));
    // Disabled while the polling runs, so a second authorisation cannot start beside the first.
    EXPECT_FALSE(section->authorizeButton()->isEnabled());
    const auto connected = [&] { return section->lastFmConnected()->isVisibleTo(section); };
    advance(std::chrono::seconds(10), 1, connected);  // first try: not yet approved
    EXPECT_TRUE(section->lastFmRing()->isVisibleTo(section));
    approved = true;
    // The second session request in total. It gets the granted key, so no further timer is set and
    // the wait ends when the connected label shows.
    advance(std::chrono::seconds(10), 2, connected);
    ASSERT_TRUE(waitUntil([&] { return section->lastFmConnected()->isVisibleTo(section); }));
    EXPECT_FALSE(section->lastFmRing()->isVisibleTo(section));
    EXPECT_FALSE(section->lastFmFailure()->isVisibleTo(section));
    EXPECT_FALSE(logged(u"secret-1"_s));
}

TEST_F(ExposeSectionTest, AnAuthorisationNotApprovedIn120SecondsShowsItsFailureUnderTheForm) {
    auto* section = show(new ExposeOnlineSection(*scope));
    typeInto(section->state().lastFmKey, u"key-1"_s);
    typeInto(section->state().lastFmSecret, u"secret-1"_s);
    section->authorizeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return browser.opener->opened.size() == 1; }));
    const auto failed = [&] { return section->lastFmFailure()->isVisibleTo(section); };
    // Eleven polls, at 10, 20 and so on up to 110 seconds, all refused. The ring still turns after
    // the last of them.
    for (int attempt = 1; attempt <= 11; ++attempt)
        advance(std::chrono::seconds(10), attempt, failed);
    EXPECT_TRUE(section->lastFmRing()->isVisibleTo(section));
    // The twelfth step reaches 12 x 10 = 120 seconds. The total stays at 11, and the failure label
    // ends the wait because no new timer comes.
    advance(std::chrono::seconds(10), 11, failed);  // 120 s: no further try
    ASSERT_TRUE(waitUntil([&] { return section->lastFmFailure()->isVisibleTo(section); }));
    EXPECT_FALSE(section->lastFmRing()->isVisibleTo(section));
    // Free again, so the user can start another authorisation from the same form.
    EXPECT_TRUE(section->authorizeButton()->isEnabled());
    EXPECT_FALSE(section->lastFmFailure()->text().isEmpty());
    EXPECT_FALSE(section->lastFmFailure()->text().contains(u"key-1"_s));
    EXPECT_FALSE(section->lastFmConnected()->isVisibleTo(section));

    // The ListenBrainz row follows its switch.
    EXPECT_EQ(section->listenBrainzTile()->position(), ListTilePosition::last);
    // Turning it on opens the form row below, so the switch row is no longer the last one.
    section->listenBrainzSwitch()->click();
    ASSERT_TRUE(waitUntil(
        [&] { return section->listenBrainzTile()->position() == ListTilePosition::middle; }));
    EXPECT_TRUE(section->listenBrainzFormTile()->isVisibleTo(section));
}

TEST_F(ExposeSectionTest, AnUnreachableLastFmIsNamedByItsHostWithoutTheAddressQuery) {
    quint16 closedPort = 0;
    {
        // Lives just long enough to lend a port number; after the block nothing listens there and
        // connections are refused.
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    ScrobblingOptions options;
    // The query is a marker: if the whole address were shown, its text would turn up in the
    // failure.
    options.endpoints.lastFmApi =
        QUrl(u"http://127.0.0.1:%1/2.0/?api_key=in-the-query"_s.arg(closedPort));
    options.transferTimeout = std::chrono::seconds(2);
    auto unreachable = std::make_shared<LastfmService>(
        settings->service, std::make_shared<QNetworkAccessManager>(), options, &clock);
    auto& registry = ServiceRegistry::instance();
    // Both are replaced before the section is built. ExposeService was created with the fixture's
    // Last.fm service, so registering the new one alone would leave it on the old.
    registry.registerInstance(unreachable);
    registry.registerInstance(std::make_shared<ExposeService>(unreachable, listenBrainz));

    auto* section = show(new ExposeOnlineSection(*scope));
    typeInto(section->state().lastFmKey, u"key-1"_s);
    typeInto(section->state().lastFmSecret, u"secret-1"_s);
    section->authorizeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return section->lastFmFailure()->isVisibleTo(section); }));
    EXPECT_EQ(section->lastFmFailure()->text(),
              AppLocalizations::of().appCanNotConnectToHost(u"Tavelune"_s, u"127.0.0.1"_s));
    EXPECT_FALSE(section->lastFmFailure()->text().contains(u"in-the-query"_s));
    // Without a token there is no page to approve, so the browser must stay closed.
    EXPECT_TRUE(browser.opener->opened.isEmpty());
}

// --- Pictures of the whole page
// -------------------------------------------------------------------------------------------

}  // namespace

#include "app/settings_sections/settings_section_registrations.h"
#include "app/theme_watcher.h"
#include "common/view/theme/theme_controller.h"
#include "custom_content/view/reset_section.h"
#include "settings/manager/latest_release_manager.h"
#include "settings/service/release_api_client.h"
#include "settings/view/about_section.h"
#include "settings/view/settings_page.h"
#include "settings/view/settings_sections.h"
#include "support/wait.h"

#include <QScrollArea>
#include <QScrollBar>

namespace {

// Saves pictures of the settings page in both theme families, light and dark, when
// TAVELUNE_SCREENSHOT_DIR names a folder (scripts/settings-screenshots runs it on a display).
// The whole page, with every section's services over one loopback server.
class SettingsScreenshotTest : public PodcastSectionTest {
protected:
    // Call it before the page is built, and keep the server alive as long as the page, because the
    // services hold just its address.
    void registerPageServices(LoopbackHttpServer& server) {
        auto network = std::make_shared<QNetworkAccessManager>();
        auto& registry = ServiceRegistry::instance();
        const QUrl base = server.baseUrl();
        registry.registerFactory<ReleaseApiClient>(
            [network, base] { return std::make_shared<ReleaseApiClient>(network, base); });
        ScrobblingOptions options;
        options.endpoints.lastFmApi = server.url(u"/2.0/"_s);
        auto lastfm = std::make_shared<LastfmService>(settings->service, network, options, &clock);
        auto listenBrainz =
            std::make_shared<ListenBrainzService>(settings->service, network, options);
        registry.registerInstance(lastfm);
        registry.registerInstance(listenBrainz);
        registry.registerInstance(std::make_shared<ExposeService>(lastfm, listenBrainz));
        auto sections = std::make_shared<SettingsSections>();
        SettingsSectionRegistrations::registerWith(*sections);
        // Set by hand after the common registration, because this section needs the scope of the
        // test to build its widget.
        sections->set(ResetSection::index, [this] { return new ResetSection(*scope); });
        registry.registerInstance(sections);
    }
};

TEST_F(SettingsScreenshotTest, SavesTheSettingsPageInEveryThemeFamilyAndMode) {
    const QString out = qEnvironmentVariable("TAVELUNE_SCREENSHOT_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "TAVELUNE_SCREENSHOT_DIR is not set";
    LoopbackHttpServer server;
    server.on(
        "GET", u"/repos/brimwell/tavelune/releases"_s,
        LoopbackResponse::json(R"([{"tag_name":"v3.1.0","assets":[{"download_count":1234}]}])"));
    registerPageServices(server);
    ThemeController controller;
    // Declared after the controller, so it is destroyed before it.
    Registered<ThemeController> themeRegistration(controller);
    controller.install(qApp);
    set(u"usePodcastIndex"_s, true);
    set(u"enableLastFmScrobbling"_s, true);
    QDir().mkpath(out);
    // Two families in two modes make four rounds with three pictures each, twelve files in all,
    // with names such as settings-desktop-dark-top.png.
    for (const bool desktop : {false, true}) {
        for (const int mode : {1, 2}) {
            set(u"useVerdelTheme"_s, desktop);
            set(u"themeIndex"_s, mode);
            // Setting a value renews the settings managers, so the watcher starts on the new ones.
            ThemeWatcher watcher(*scope, controller, nullptr);
            // Lets the watcher apply the theme before the page is built under it.
            settle();
            auto* page = show(new SettingsPage(*scope));
            window->resize(1300, 900);
            page->resize(1300, 900);
            // A picture taken earlier would show the release check still loading.
            ASSERT_TRUE(waitUntil(
                [&] { return !scope->read(latestReleaseManagerProvider).state().isLoading(); }));
            settle();
            const QString name = u"%1/settings-%2-%3"_s.arg(out, desktop ? u"desktop"_s : u"seed"_s,
                                                            mode == 2 ? u"dark"_s : u"light"_s);
            page->scrollToSection(0, false);
            settle();
            EXPECT_TRUE(window->grab().save(name + u"-top.png"_s));
            page->scrollToSection(SettingsPage::exposeOnlineIndex, false);
            settle();
            EXPECT_TRUE(window->grab().save(name + u"-middle.png"_s));
            page->scrollToSection(SettingsPage::aboutIndex, false);
            settle();
            EXPECT_TRUE(window->grab().save(name + u"-end.png"_s));
            // Removed before the next round changes the theme, so each page is built under the
            // theme it is pictured in.
            delete page;
            settle();
        }
    }
}

// Offline the number of downloads is unknown, not 0: the tile says nothing of it until a
// release answers.
TEST_F(SettingsScreenshotTest, TheAboutTileCountsDownloadsOnlyFromAnAnswer) {
    LoopbackHttpServer server;
    server.on("GET", u"/repos/brimwell/tavelune/releases"_s, LoopbackResponse::dropConnection());
    registerPageServices(server);
    auto* about = show(new AboutTile(*scope));
    // A dropped connection also ends the loading, here with an error, and the description has to
    // stay empty.
    ASSERT_TRUE(
        waitUntil([&] { return !scope->read(latestReleaseManagerProvider).state().isLoading(); }));
    settle();
    EXPECT_EQ(about->tile()->description(), QString());

    server.on("GET", u"/repos/brimwell/tavelune/releases"_s,
              LoopbackResponse::json(R"([{"tag_name":"v3.1.0","assets":[{"download_count":0}]}])"));
    // The answer reports 0 downloads. The tile must show that number, so it has to tell a known
    // zero from an unknown count.
    awaitSync(scope->read(latestReleaseManagerProvider).refresh());
    settle();
    EXPECT_EQ(about->tile()->description(), AppLocalizations::of().downloadsOfLatestRelease(0));
}

// The page as it stands after a switch from Light to Dark, not built again.
TEST_F(SettingsScreenshotTest, SavesTheSettingsPageAfterASwitchToDark) {
    const QString out = qEnvironmentVariable("TAVELUNE_SCREENSHOT_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "TAVELUNE_SCREENSHOT_DIR is not set";
    LoopbackHttpServer server;
    server.on("GET", u"/repos/brimwell/tavelune/releases"_s, LoopbackResponse::json("[]"));
    registerPageServices(server);
    ThemeController controller;
    Registered<ThemeController> themeRegistration(controller);
    controller.install(qApp);
    set(u"themeIndex"_s, 1);
    // Applies the light theme before the page is built; the page then has to follow the change to
    // dark without being created again.
    ThemeWatcher watcher(*scope, controller, nullptr);
    auto* page = show(new SettingsPage(*scope));
    window->resize(1300, 900);
    page->resize(1300, 900);
    settle();
    page->scrollToSection(0, false);
    set(u"themeIndex"_s, 2);
    // The change of the setting renewed the managers, so a second watcher is needed to pick up the
    // dark mode.
    ThemeWatcher after(*scope, controller, nullptr);
    settle();
    // Stops here if the switch did not happen, as the picture would otherwise show the light theme
    // under a name that says dark.
    ASSERT_TRUE(controller.theme().isDark());
    QDir().mkpath(out);
    EXPECT_TRUE(window->grab().save(out + u"/settings-after-switch-to-dark.png"_s));
    // Deleted by hand so that the page goes before the watchers, the controller and the server at
    // the end of the test.
    delete page;
    settle();
}

}  // namespace
