/*
 * Checks the metadata dialog's widgets, and the rules behind their marks, against a state scope
 * and service registry built anew for each widget test. A test puts a manager under its own
 * control in place with fake(), or takes the one the scope makes, and then drives the widgets by
 * emitting their signals or clicking. What comes back is read from the manager's draft, the tiles'
 * marks, the toasts on the shared window and small recording services. fake() is called before the
 * widget is built, so that widget and test work on the same manager.
 */
#include "common/view/build_context_x.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/dialogs/toast.h"
#include "common/view/stream_provider/stream_provider_share_button.h"
#include "external_path/service/external_path_service.h"
#include "l10n/localization_scope.h"
#include "local_audio/manager/change_local_meta_data_manager.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/view/metadata/local_metadata_tile_type.h"
#include "local_audio/view/metadata/local_metadata_views.h"
#include "local_audio/view/metadata/meta_data_content.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "support/recording_search_port_base.h"
#include "support/recording_url_opener.h"
#include "support/wait.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using T = LocalMetadataTileType;

// The saved title is set by the test instead of a file being written.
class MetadataViewsManager : public ChangeLocalMetaDataManager {
public:
    using ChangeLocalMetaDataManager::ChangeLocalMetaDataManager;
    // Hands a whole state to the base class, so a test can play the end of a save without running
    // one. Fields the test leaves out are empty in the new state, so a draft that should survive
    // has to be part of it.
    void publish(ChangeLocalMetaDataState next) { setState(std::move(next)); }
};

// Answers at once with the paths the test has set, without opening a dialog. An empty list stands
// for a choice the user cancelled.
class MetadataViewsFilePicker : public ExternalPathService {
public:
    QStringList chosen;
    QCoro::Task<QStringList> getPathsOfFiles() override { co_return chosen; }
};

Audio metadataViewsTitle() {
    return Audio(AudioData{.path = u"/music/a.mp3"_s,
                           .title = u"Song"_s,
                           .artist = u"Band"_s,
                           .album = u"Record"_s,
                           .trackNumber = 3,
                           .discNumber = 1});
}

// Differs from the title above in the given title and in the genre. The genre gives the marks test
// a field that has a value only after saving.
Audio metadataViewsSaved(const QString& title) {
    return Audio(AudioData{.path = u"/music/a.mp3"_s,
                           .title = title,
                           .artist = u"Band"_s,
                           .album = u"Record"_s,
                           .trackNumber = 3,
                           .discNumber = 1,
                           .genre = u"Rock"_s});
}

// Gives one entry for each toast, in their order. A toast without a label adds an empty text
// instead of being skipped, so the length of the list is still the number of toasts.
QStringList metadataViewsToastTexts(QWidget* window) {
    QStringList texts;
    for (Toast* toast : BuildContextX::toasts(window)) {
        auto* label = qobject_cast<QLabel*>(toast->content());
        // The content may be the label itself or a widget that holds one.
        if (!label) label = toast->content()->findChild<QLabel*>();
        texts << (label ? label->text() : QString());
    }
    return texts;
}

// Gives each widget test a window with a layout, a scope and a registry. The scope is built from
// the registry and the widgets refer to the scope, so teardown runs the other way round: widgets
// first, then the scope, then the registry with the other members.
class MetadataViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root is a plain pointer to the fixture's scope. TearDown clears it before the scope
        // is destroyed, so it never points to a dead one.
        StateScope::setRoot(scope.get());
        services.registerInstance<ExternalPathService>(picker);
        // Without a library every save fails before the file is touched.
        services.registerInstance(std::make_shared<LocalAudioService>(nullptr, nullptr));
        window.resize(900, 900);
        // A layout built with a widget as its parent installs itself there and belongs to it.
        // add() relies on this layout being present.
        new QVBoxLayout(&window);
    }
    void TearDown() override {
        // The widgets were built with a reference to the scope, so they go while it still exists.
        // Only direct children are listed, because deleting one deletes its descendants too; a
        // list of all levels would hold pointers to widgets already gone.
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            delete child;
        StateScope::setRoot(nullptr);
        scope.reset();
        // Clears the process-wide registry as well, so that nothing one test left there reaches
        // the next.
        ServiceRegistry::instance().reset();
    }
    // Replaces the manager for this one title and returns the replacement, which the scope owns.
    // Reading the provider right away makes the scope run the factory, and the cast holds because
    // that factory builds exactly this type. The audio is captured by value, since the factory
    // belongs to the scope and may outlive the argument.
    MetadataViewsManager& fake(const Audio& audio) {
        scope->overrideWith(changeLocalMetaDataManagerProvider(audio), [this, audio] {
            return std::make_unique<MetadataViewsManager>(
                LazyService<LocalAudioService>::in(services), audio);
        });
        return static_cast<MetadataViewsManager&>(
            scope->read(changeLocalMetaDataManagerProvider(audio)));
    }
    template <typename W>
    W* add(W* widget) {
        // Adding to the layout makes the window the parent of the widget, so TearDown deletes it
        // and the test must not, unless it does so itself before the end.
        window.layout()->addWidget(widget);
        window.show();
        return widget;
    }

    // The toast checks compare English texts, such as "Changed metadata successfully", so the
    // language is fixed here and not taken from the system.
    LocalizationScope l10n{QStringList{u"en"_s}};
    // The views' services; the shared views still use the process's.
    ServiceRegistry services;
    // Declared after the registry because its initialiser uses it; members are initialised in the
    // order of their declaration.
    std::unique_ptr<StateScope> scope =
        std::make_unique<StateScope>(services, std::vector<StateObserver*>{});
    std::shared_ptr<MetadataViewsFilePicker> picker = std::make_shared<MetadataViewsFilePicker>();
    QWidget window;
};

// The marks come from a static function of field type, title, text and saved title, so this needs
// neither widgets nor the fixture.
TEST(MetadataViewsMarks, FollowTheTextTheTitleAndTheSavedTitle) {
    const Audio audio = metadataViewsTitle();  // no genre, no disc total
    const Audio saved = metadataViewsSaved(u"Other"_s);
    // The marks are compared as a whole: a flag that a case does not name has to be false.
    struct Case {
        T type;
        QString text;
        std::optional<Audio> saved;
        LocalMetadataTileMarks marks;
    };
    // Empty numbers show how the original value counts: the track number was 3, so an empty text
    // is invalid, while the disc total never had a value and may stay empty. Edited and invalid
    // are independent, as "03" is edited but valid, an emptied track number is invalid but not
    // edited, and "x" is both.
    const Case cases[] = {
        {T::title, u"Song"_s, std::nullopt, {}},
        {T::title, u"Other"_s, std::nullopt, {.edited = true}},
        {T::title, u""_s, std::nullopt, {}},  // cleared text is no edit
        {T::title, u"Other"_s, saved, {.edited = true, .saved = true}},
        {T::album, u"Record"_s, saved, {}},  // saved, but unchanged
        // A field without a value before saving never gets the saved mark.
        {T::genre, u""_s, std::nullopt, {}},
        {T::genre, u"Rock"_s, std::nullopt, {.edited = true}},
        {T::genre, u"Rock"_s, saved, {.edited = true}},
        {T::trackNumber, u"03"_s, std::nullopt, {.edited = true}},  // compared as text
        {T::trackNumber, u"3"_s, std::nullopt, {}},
        {T::trackNumber, u"x"_s, std::nullopt, {.edited = true, .invalid = true}},
        {T::trackNumber, u""_s, std::nullopt, {.invalid = true}},
        {T::trackNumber, u"70000"_s, std::nullopt, {.edited = true, .invalid = true}},
        {T::totalDisks, u""_s, std::nullopt, {}},  // untouched empty number
        {T::totalDisks, u"2.5"_s, std::nullopt, {.edited = true, .invalid = true}},
        {T::diskNumber, u"2"_s, std::nullopt, {.edited = true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalMetadataTileTypeX::marks(c.type, audio, c.text, c.saved), c.marks)
            << LocalMetadataTileTypeX::name(c.type).toStdString() << " " << c.text.toStdString();
    }
}

// Follows a text from the field into the draft and back into the marks. The tiles are reached by
// position, 0 for the title and 3 for the track number, so their order is part of what is checked.
TEST_F(MetadataViewsTest, TilesPutTheirFieldIntoTheDraftAndShowTheMarks) {
    const Audio audio = metadataViewsTitle();
    auto& manager = fake(audio);
    auto* items = add(new LocalMetdadataItems(*scope, audio, {}));
    ASSERT_EQ(items->tiles().size(), 7);
    auto* title = items->tiles()[0];
    auto* track = items->tiles()[3];
    EXPECT_EQ(title->field()->text(), u"Song"_s);
    EXPECT_EQ(track->field()->text(), u"3"_s);
    EXPECT_EQ(items->tiles()[6]->field()->text(), u""_s);

    title->field()->setText(u"Other"_s);
    // QLineEdit sends textEdited only for input by the user, not for setText(), so the test sends
    // the signal itself after setting the text.
    Q_EMIT title->field()->textEdited(u"Other"_s);
    track->field()->setText(u"x"_s);
    Q_EMIT track->field()->textEdited(u"x"_s);
    ASSERT_TRUE(manager.state().draft);
    EXPECT_EQ(manager.state().draft->title, u"Other"_s);
    // The draft holds the text as typed, even if it is no number. The mistake shows in the mark
    // and the tooltip; the input is not thrown away.
    EXPECT_EQ(manager.state().draft->trackNumber, u"x"_s);
    // A field nobody touched stays absent from the draft, which differs from being present and
    // empty.
    EXPECT_FALSE(manager.state().draft->album);
    EXPECT_TRUE(track->marks().invalid);
    EXPECT_FALSE(track->field()->toolTip().isEmpty());

    // Starts from a copy of the current state so that the draft with the edited title is kept;
    // only the saved title is added.
    ChangeLocalMetaDataState saved = manager.state();
    saved.savedAudio = metadataViewsSaved(u"Other"_s);
    manager.publish(saved);
    EXPECT_TRUE(title->marks().saved);
    // This tile was not edited and its value is the same before and after, so a saved title alone
    // does not mark it.
    EXPECT_FALSE(items->tiles()[1]->marks().saved);
}

// The three saved records differ only in their title, two of them not at all. A toast appears for
// a saved title with new values, not for each published state and not for each new object.
TEST_F(MetadataViewsTest, OneToastPerNewSavedTitle) {
    const Audio audio = metadataViewsTitle();
    auto& manager = fake(audio);
    add(new MetaDataContent(*scope, audio));
    ChangeLocalMetaDataState state;
    state.draft = ChangeMetadataCapsule{.title = u"Other"_s};
    state.savedAudio = metadataViewsSaved(u"Other"_s);
    manager.publish(state);
    EXPECT_EQ(metadataViewsToastTexts(&window), QStringList{u"Changed metadata successfully"_s});

    // Empties the window so that the next list holds only what the following publish adds.
    BuildContextX::clearToasts(&window);
    state.savedAudio = metadataViewsSaved(u"Other"_s);  // a new record with the same values
    manager.publish(state);
    EXPECT_TRUE(metadataViewsToastTexts(&window).isEmpty());

    state.savedAudio = metadataViewsSaved(u"Third"_s);
    manager.publish(state);
    EXPECT_EQ(metadataViewsToastTexts(&window), QStringList{u"Changed metadata successfully"_s});
}

// A search that records what it is asked.
class MetadataViewsSearch : public RecordingSearchPortBase {
public:
    AudioType type = AudioType::local;
    QList<bool> searches;  // whether each search kept the kind of search
    AudioType audioType() const override { return type; }
    QCoro::Task<std::optional<QList<Audio>>> radioNameSearch(QString) override {
        co_return std::nullopt;
    }

protected:
    void setAudioType(AudioType t) override { type = t; }
    // Keeps one entry for each search, true if it kept the type and false for any other kind of
    // run. Comparing the list with a single true therefore checks both how often and how it
    // searched.
    void searched(SearchChange::Run run) override {
        searches << (run == SearchChange::Run::keepingType);
    }
};

// After a save an open library search shows the new values: it searches again, keeping the
// user's chip. A search of another source is left alone.
TEST_F(MetadataViewsTest, ASaveSearchesTheLibraryAgain) {
    auto search = std::make_shared<MetadataViewsSearch>();
    // Goes into the registry the scope was built with, and before the content is built, so that
    // the content can find it.
    services.registerInstance<SearchPort>(search);
    const Audio audio = metadataViewsTitle();
    auto& manager = fake(audio);
    add(new MetaDataContent(*scope, audio));
    ChangeLocalMetaDataState state;
    state.draft = ChangeMetadataCapsule{.title = u"Other"_s};
    state.savedAudio = metadataViewsSaved(u"Other"_s);
    manager.publish(state);
    // Lets the event loop run before counting, so that a search started after publish() has
    // returned is seen too.
    settle();
    EXPECT_EQ(search->searches, QList<bool>{true});

    search->type = AudioType::radio;
    state.savedAudio = metadataViewsSaved(u"Third"_s);
    manager.publish(state);
    settle();
    // The list is not cleared in between: a size of 1 means that only the first save searched and
    // the one during a radio search added nothing.
    EXPECT_EQ(search->searches.size(), 1);
}

// The dialog takes its width from the window (it was 300 at any size) and the cover stays
// square at every width.
TEST_F(MetadataViewsTest, TheDialogFollowsTheWindowAndTheCoverStaysSquare) {
    Audio audio(AudioData{.path = u"/music/a.mp3"_s, .title = u"Song"_s, .albumDbId = 4});
    window.show();
    struct Case {
        QSize window;
        int width;
    };
    // The expected widths fit two fifths of the window's width, held between 300 and 560. A window
    // of 950 gives 380; 1600 would give 640 and is held at 560; 640 would give 256 and is raised
    // to 300.
    for (const Case& c : {Case{{950, 820}, 380}, Case{{1600, 1000}, 560}, Case{{640, 700}, 300}}) {
        SCOPED_TRACE(c.window.width());
        window.resize(c.window);
        auto* content = new MetaDataContent(*scope, audio);
        ModalOverlay* overlay = ModalOverlay::open(&window, content, true);
        // Sizes are final only after the event loop has handled the pending layout work, so
        // nothing is measured before this.
        settle();
        EXPECT_EQ(content->width(), c.width);
        // Of the window's height at least 32 pixels in all stay free above and below the dialog.
        EXPECT_LE(content->height(), c.window.height() - 32);
        ASSERT_TRUE(content->covers());
        EXPECT_EQ(content->covers()->width(), content->covers()->height());
        // The cover may be at most 60 pixels narrower than the dialog, which means at least 320 in
        // a dialog of 380.
        EXPECT_GE(content->covers()->width(), c.width - 60);
        // The buttons over the cover lie inside it, and the cover inside the dialog.
        const QRect cover = content->covers()->rect();
        EXPECT_TRUE(cover.contains(content->covers()->addButton()->geometry()));
        EXPECT_TRUE(cover.contains(content->covers()->replaceButton()->geometry()));
        // The cover need not be a direct child of the dialog, so its top left corner is first
        // mapped into the dialog's coordinates.
        EXPECT_TRUE(content->rect().contains(
            QRect(content->covers()->mapTo(content, QPoint()), cover.size())));
        // Takes the dialog down and lets the event loop finish with it, so that the next size
        // starts with an empty window.
        overlay->close();
        settle();
    }
}

// Uses the manager the scope makes itself, so the click runs a real save. The service from SetUp
// has no library, which makes that save end in databaseFailed.
TEST_F(MetadataViewsTest, AFailedSaveShowsItsErrorAndNoSavedMark) {
    Audio audio = metadataViewsTitle();
    auto* content = add(new MetaDataContent(*scope, audio));
    EXPECT_FALSE(content->saveButton()->isEnabled());
    // Reading the provider for the same title gives the manager the dialog listens to, so the
    // change enables the button.
    scope->read(changeLocalMetaDataManagerProvider(audio)).updateDraft({.title = u"Other"_s});
    ASSERT_TRUE(content->saveButton()->isEnabled());
    content->saveButton()->click();
    // The save goes on after click() has returned, so events are handled until a toast shows. The
    // limit of 100 rounds lets the test fail instead of hanging if none comes.
    for (int i = 0; i < 100 && BuildContextX::toasts(&window).isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(metadataViewsToastTexts(&window),
              QStringList{
                  MetaDataContent::errorText({ChangeMetadataException::Kind::databaseFailed, {}})});
    const auto& state = scope->read(changeLocalMetaDataManagerProvider(audio)).state();
    EXPECT_FALSE(state.savedAudio);
    // The text differs from the original title, so only the missing saved title can keep this mark
    // off.
    EXPECT_FALSE(
        LocalMetadataTileTypeX::marks(T::title, audio, u"Other"_s, state.savedAudio).saved);
}

TEST_F(MetadataViewsTest, EqualPicturesAreRetypedTogether) {
    const MetadataPicture a{"AAA", u"image/png"_s, 3};
    const MetadataPicture b{"BBB", u"image/png"_s, 3};
    // Asks for type 4 for the picture at index 2. Index 0 holds an equal picture and changes with
    // it, while index 1 differs in its bytes alone and keeps type 3.
    const auto retyped = LocalMetadataCovers::retyped({a, b, a}, 2, 4);
    ASSERT_EQ(retyped.size(), 3);
    EXPECT_EQ(retyped[0].pictureType, 4);
    EXPECT_EQ(retyped[1].pictureType, 3);
    EXPECT_EQ(retyped[2].pictureType, 4);
    EXPECT_EQ(retyped[0].data, "AAA");

    const Audio audio = metadataViewsTitle();
    auto& manager = fake(audio);
    auto* covers = add(new LocalMetadataCovers(*scope, audio));
    manager.updateDraft({.pictures = QList<MetadataPicture>{a, b, a}});
    EXPECT_FALSE(covers->showsAlbumCover());
    // QComboBox sends activated only when the user picks a row, so the test sends it. Row 7 ends
    // up as picture type 7: the rows of the box stand in the order of the type numbers.
    Q_EMIT covers->typeBox()->activated(7);
    const auto& pictures = *manager.state().draft->pictures;
    EXPECT_EQ(pictures[0].pictureType, 7);
    EXPECT_EQ(pictures[1].pictureType, 3);
    EXPECT_EQ(pictures[2].pictureType, 7);
}

TEST_F(MetadataViewsTest, ACancelledChoiceBringsBackTheAlbumCover) {
    const Audio audio = metadataViewsTitle();
    auto& manager = fake(audio);
    auto* covers = add(new LocalMetadataCovers(*scope, audio));
    EXPECT_TRUE(covers->showsAlbumCover());
    manager.updateDraft({.pictures = QList<MetadataPicture>{{"AAA", u"image/png"_s, 3}}});
    EXPECT_FALSE(covers->showsAlbumCover());
    picker->chosen = {};
    covers->replaceButton()->click();
    settle();
    EXPECT_TRUE(covers->showsAlbumCover());
    // The pictures are present and empty, not absent. Merging into a draft never takes a field
    // out, so an empty list is how an earlier choice is withdrawn.
    EXPECT_EQ(manager.state().draft->pictures, QList<MetadataPicture>{});
}

TEST_F(MetadataViewsTest, AnUnreadablePictureIsReportedAndLeavesTheDraft) {
    const Audio audio = metadataViewsTitle();
    auto& manager = fake(audio);
    auto* covers = add(new LocalMetadataCovers(*scope, audio));
    QString reported;
    // Passing the widget as context ties the connection to its life. The lambda writes to a local
    // variable, which is still there while the loop below waits for the report.
    QObject::connect(covers, &LocalMetadataCovers::failed, covers,
                     [&](const QString& t) { reported = t; });
    picker->chosen = {u"/nowhere/missing.png"_s};
    covers->addButton()->click();
    for (int i = 0; i < 50 && reported.isEmpty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(reported.isEmpty());
    // The draft was never created: a picture that cannot be read changes nothing, so the dialog
    // still counts as unedited.
    EXPECT_FALSE(manager.state().draft);
}

TEST_F(MetadataViewsTest, AStationUrlOpensOnlyAsAWebAddress) {
    RecordingUrlOpener::Installed browser;
    // All three addresses go through the same steps and all get the button. They differ only in
    // whether a click on it opens anything, and only the https one does.
    for (const auto& [url, opens] :
         {std::pair{u"javascript:alert(1)"_s, false}, std::pair{u"file:///etc/passwd"_s, false},
          std::pair{u"https://radio.test/live"_s, true}}) {
        auto* content = add(new MetaDataContent(
            *scope,
            Audio(AudioData{
                .url = url, .audioType = AudioType::radio, .title = u"R"_s, .uuid = u"u"_s})));
        // A station's dialog has no save button at all, so the pointer is null, where a local
        // title has a button that may be disabled.
        EXPECT_FALSE(content->saveButton());
        content->findChild<QPushButton*>(u"metadataUrl"_s)->click();
        auto toasts = BuildContextX::toasts(&window);
        // The window is shared by the three rounds, so a toast left from the round before would be
        // counted here.
        ASSERT_EQ(toasts.size(), 1);
        // The copy toast of the title, with the one search button, which opens the address.
        QStringList shown;
        for (QLabel* label : toasts.front()->findChildren<QLabel*>()) shown << label->text();
        EXPECT_TRUE(shown.contains(u"R"_s)) << shown.join(u'|').toStdString();
        const auto buttons = toasts.front()->findChildren<StreamProviderShareButton*>();
        ASSERT_EQ(buttons.size(), 1);
        buttons.front()->click();
        EXPECT_EQ(browser.opener->opened.size(), opens ? 1 : 0) << url.toStdString();
        browser.opener->opened.clear();
        delete content;
    }
}

// A station's name, tags and address come from a directory: shown as plain text, an "&"
// of the address no shortcut.
TEST_F(MetadataViewsTest, AStationsTextsShowAsTheyAre) {
    auto* content =
        add(new MetaDataContent(*scope, Audio(AudioData{.url = u"https://h.test/s?a=1&b=2"_s,
                                                        .audioType = AudioType::radio,
                                                        .title = u"<b>Radio</b> & Co"_s,
                                                        .uuid = u"u"_s,
                                                        .radioTags = u"<i>jazz</i>"_s})));
    // Labels that show a picture or nothing are skipped. For the others the format has to be set
    // to plain text, because QLabel otherwise detects markup and would show "<b>Radio</b>" as a
    // bold word.
    for (QLabel* label : content->findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->pixmap().isNull() == false) continue;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
    auto* url = content->findChild<QPushButton*>(u"metadataUrl"_s);
    // QAction derives its icon text by removing shortcut marks the way a button shows them. A
    // doubled "&&" comes back as one "&", while a single one would vanish and give "a=1b=2".
    EXPECT_EQ(QAction(url->text()).iconText(), u"Url\nhttps://h.test/s?a=1&b=2"_s);
}

TEST_F(MetadataViewsTest, WithoutTheRadioAStationsTagsAreText) {
    // The fixture registers only a file picker and the audio service, nothing for the radio. The
    // tags then appear in one label, with their comma, as they were given.
    auto* content =
        add(new MetaDataContent(*scope, Audio(AudioData{.audioType = AudioType::radio,
                                                        .title = u"R"_s,
                                                        .uuid = u"u"_s,
                                                        .radioTags = u"jazz,bebop"_s})));
    QStringList texts;
    for (QLabel* label : content->findChildren<QLabel*>(u"subtitle"_s)) texts << label->text();
    EXPECT_TRUE(texts.contains(u"jazz,bebop"_s)) << texts.join(u'|').toStdString();
}
}  // namespace
