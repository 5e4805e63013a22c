/*
 * Checks the option menu of audio tiles from its rules to its effects. audioTileOptionEntries()
 * turns the audios, the page and the current state into entries, AudioTileOptionButton shows them
 * and runs the chosen one, and an environment carries out the action. Most tests use
 * FakeOptionEnvironment, which writes each request down as a short text, so the order and
 * arguments of actions can be compared as a list. The last test uses the application's own
 * environment with its library operations replaced by recorders. Expected texts are English, so a
 * test that changes the language has to change it back.
 */
#include "app/scope_audio_tile_option_environment.h"
#include "common/view/build_context_x.h"
#include "common/view/dialogs/toast.h"
#include "common/view/icons/iconz.h"
#include "common/view/option_menu/audio_tile_option_button.h"
#include "common/view/option_menu/audio_tile_option_entries.h"
#include "common/view/option_menu/audio_tile_option_environment.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "l10n/localization_scope.h"
#include "platform/state/state_scope.h"
#include "support/fake_tile_list_environment.h"
#include "support/registered.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The album id defaults to 7, which later shows up in the recorded album request. Different
// numbers give different paths and thus different titles.
Audio optionTitle(int i, std::optional<qint64> albumId = 7) {
    AudioData d;
    d.path = u"/music/%1.mp3"_s.arg(i);
    d.title = u"Title %1"_s.arg(i);
    d.artist = u"Artist"_s;
    d.album = u"Album"_s;
    d.albumDbId = albumId;
    return Audio(d);
}

Audio optionStation() {
    AudioData d;
    d.audioType = AudioType::radio;
    d.uuid = u"uuid-1"_s;
    d.url = u"http://radio.invalid/stream"_s;
    return Audio(d);
}

// The feed is separate from the episode's own url. Subscription and update checks go by the feed.
Audio optionEpisode(int i, const QString& feed = u"http://feed.invalid/a"_s) {
    AudioData d;
    d.audioType = AudioType::podcast;
    d.url = u"http://feed.invalid/episode%1.mp3"_s.arg(i);
    d.feedUrl = feed;
    return Audio(d);
}

// Records what the menu asks for.
class FakeOptionEnvironment : public AudioTileOptionEnvironment {
public:
    // Tests write this directly to set up a situation. An open menu learns of a change when the
    // test also emits changed().
    AudioTileOptionState current;
    QStringList calls;

    AudioTileOptionState state() const override { return current; }
    void insertIntoQueue(QList<Audio> audios) override {
        // Records the number of titles and not the titles themselves, so these tests check how
        // many were passed on.
        calls << u"queue:%1"_s.arg(audios.size());
    }
    void play(QList<Audio> audios, QString listName) override {
        calls << u"play:%1:%2"_s.arg(listName).arg(audios.size());
    }
    void removeFrom(QString pageId, QList<Audio> audios) override {
        calls << u"remove:%1:%2"_s.arg(pageId).arg(audios.size());
    }
    void addToPlaylist(QList<Audio> audios, QWidget*) override {
        calls << u"addTo:%1"_s.arg(audios.size());
    }
    void showArtistPage(QString artist) override { calls << u"artist:"_s + artist; }
    void showAlbumPage(qint64 albumId) override { calls << u"album:%1"_s.arg(albumId); }
    void showMetaData(Audio, QWidget*) override { calls << u"metadata"_s; }
    void toggleHideCompletedEpisodes() override { calls << u"hideCompleted"_s; }
    void checkForUpdates(QString feedUrl) override { calls << u"update:"_s + feedUrl; }
    void toggleDownloadsOnly() override { calls << u"downloadsOnly"_s; }
    void showQueue() override { calls << u"showQueue"_s; }
};

using O = AudioTileOption;

struct OptionRulesCase {
    // Names the failing case in the test output.
    const char* name;
    AudioTileOptionParams params;
    AudioTileOptionState state;
    // All entries in order, including those without a text, so this list can be longer than the
    // texts.
    QList<O> options;
    // Texts of the entries with one, in order.
    QStringList texts;
};

}  // namespace

// The kinds of the audios decide first: titles bring the queue and playlist entries, episodes the
// podcast toggles, and a mix of both neither. The artist, album and metadata entries for titles
// need a single one.
TEST(AudioTileOptionEntriesTest, EntriesFollowTheAudiosKindsThePageAndTheState) {
    const QString feed = u"http://feed.invalid/a"_s;
    // The fourth parameter asks for the removal entry, which names the page id, except that
    // likedAudios reads as Liked Songs. A current local title turns Play all into Play next. The
    // update check needs an episode whose feed is subscribed: with an empty list it is absent even
    // though the page id is a subscribed feed.
    const QList<OptionRulesCase> cases = {
        {"one local title, nothing current",
         {u"page"_s, {optionTitle(1)}, {}, false},
         {},
         {O::queue, O::addToPlaylist, O::showArtistPage, O::showAlbumPage, O::showMetaData,
          O::streamProviders},
         {u"Play all"_s, u"Add to playlist ..."_s, u"Show artist page"_s, u"Show album page"_s,
          u"Show metadata ..."_s}},
        {"local current queues next; playlist removal",
         {u"Mix"_s, {optionTitle(1)}, {}, true},
         {.localCurrent = true},
         {O::queue, O::remove, O::addToPlaylist, O::showArtistPage, O::showAlbumPage,
          O::showMetaData, O::streamProviders},
         {u"Play next"_s, u"Remove from Mix"_s, u"Add to playlist ..."_s, u"Show artist page"_s,
          u"Show album page"_s, u"Show metadata ..."_s}},
        {"liked page names the liked songs",
         {u"likedAudios"_s, {optionTitle(1)}, {}, true},
         {},
         {O::queue, O::remove, O::addToPlaylist, O::showArtistPage, O::showAlbumPage,
          O::showMetaData, O::streamProviders},
         {u"Play all"_s, u"Remove from Liked Songs"_s, u"Add to playlist ..."_s,
          u"Show artist page"_s, u"Show album page"_s, u"Show metadata ..."_s}},
        {"an album panel: many titles, no page or metadata entries",
         {u"7"_s, {optionTitle(1), optionTitle(2)}, {}, false},
         {.localCurrent = true},
         {O::queue, O::addToPlaylist, O::streamProviders},
         {u"Play next"_s, u"Add to playlist ..."_s}},
        {"a station row holds only the metadata entry",
         {u"page"_s, {optionStation()}, {}, false},
         {.localCurrent = true},
         {O::showMetaData},
         {u"Show metadata ..."_s}},
        {"a subscribed podcast page with both toggles on",
         {feed, {optionEpisode(1), optionEpisode(2)}, {}, false},
         {.hideCompletedEpisodes = true, .downloadsOnly = true, .subscribedFeedUrls = {feed}},
         {O::streamProviders, O::completedEpisodes, O::checkForUpdates, O::downloadsOnly},
         {u"Hide completed episodes"_s, u"Check for updates"_s, u"Downloads only"_s}},
        {"a podcast that is not subscribed has no update check",
         {feed, {optionEpisode(1)}, {}, false},
         {.subscribedFeedUrls = {u"http://feed.invalid/other"_s}},
         {O::streamProviders, O::completedEpisodes, O::downloadsOnly},
         {u"Show completed episodes"_s, u"Downloads only"_s}},
        {"an empty list counts as episodes",
         {feed, {}, {}, false},
         {.subscribedFeedUrls = {feed}},
         {O::streamProviders, O::completedEpisodes, O::downloadsOnly},
         {u"Show completed episodes"_s, u"Downloads only"_s}},
        {"a mix of a title and an episode offers no title entries",
         {u"page"_s, {optionTitle(1), optionEpisode(1)}, {}, false},
         {},
         {O::streamProviders},
         {}},
    };
    for (const OptionRulesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = audioTileOptionEntries(c.params, c.state);
        QList<O> options;
        QStringList texts;
        for (const auto& e : entries) {
            options << e.option;
            // The stream providers entry has no text. The first case, for example, has six options
            // but five texts.
            if (!e.text.isEmpty()) texts << e.text;
        }
        EXPECT_EQ(options, c.options);
        EXPECT_EQ(texts, c.texts);
    }
}

// The same feed is used with both toggles off and then on, so the icon and the selected mark must
// change together with the state.
TEST(AudioTileOptionEntriesTest, ToggleIconsAndSelectionFollowTheirState) {
    const AudioTileOptionParams params{u"feed"_s, {optionEpisode(1)}, {}, false};
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        const auto entries =
            audioTileOptionEntries(params, {.hideCompletedEpisodes = on, .downloadsOnly = on});
        // Stops before the indexing below if an entry is missing. Entry 0 is the stream providers
        // one; the feed is not subscribed, so no update check sits between the two toggles at 1
        // and 2.
        ASSERT_EQ(entries.size(), 3);
        EXPECT_EQ(entries[1].icon, on ? Iconz::hide() : Iconz::show());
        EXPECT_EQ(entries[1].selected, on);
        EXPECT_EQ(entries[2].icon, on ? Iconz::downloadFilled() : Iconz::download());
        EXPECT_EQ(entries[2].selected, on);
    }
}

// Calls choose() directly, without opening a menu, and reads the requests from the environment.
// The context widget is where the toasts appear.
TEST(AudioTileOptionButtonTest, ActionsDependOnTheCurrentAudioAndTheAudiosFields) {
    FakeOptionEnvironment env;
    QWidget context;
    context.resize(600, 400);
    context.show();
    const AudioTileOptionParams one{u"page"_s, {optionTitle(1)}, u"Artist - Title 1"_s, false};

    // With a station current (not local) the title's list plays instead of queueing.
    AudioTileOptionButton::choose(O::queue, one, env, &context);
    env.current.localCurrent = true;
    AudioTileOptionButton::choose(O::queue, one, env, &context);
    EXPECT_EQ(env.calls, (QStringList{u"play:page:1"_s, u"queue:1"_s}));
    // The queue toast names what was queued; its action shows the queue.
    const auto toasts = BuildContextX::toasts(&context);
    // Two choices were made but one toast is there, and its text belongs to the queued title:
    // playing the list leaves no such message.
    ASSERT_EQ(toasts.size(), 1);
    auto* text = qobject_cast<QLabel*>(toasts[0]->content());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), u"Added to Queue: Artist - Title 1"_s);
    ASSERT_NE(toasts[0]->closeButton(), nullptr);
    ASSERT_NE(toasts[0]->actionButton(), nullptr);
    toasts[0]->actionButton()->click();
    EXPECT_EQ(env.calls.last(), u"showQueue"_s);

    // Starts a fresh record, so the final comparison covers just the pages and the update check.
    env.calls.clear();
    AudioTileOptionButton::choose(O::showArtistPage, one, env, &context);
    AudioTileOptionButton::choose(O::showAlbumPage, one, env, &context);
    // A title without artist or album id opens nothing.
    AudioData bare;
    bare.path = u"/music/bare.mp3"_s;
    // The artist is present but empty, unlike the album id, which is not set at all. Both must
    // lead to no request.
    bare.artist = QString();
    const AudioTileOptionParams none{u"page"_s, {Audio(bare)}, {}, false};
    AudioTileOptionButton::choose(O::showArtistPage, none, env, &context);
    AudioTileOptionButton::choose(O::showAlbumPage, none, env, &context);
    // The page id and the episode's feed differ on purpose: the recorded update must name the feed
    // of the audio and not the page.
    const AudioTileOptionParams episodes{
        u"feed"_s, {optionEpisode(1, u"http://feed.invalid/b"_s)}, {}, false};
    AudioTileOptionButton::choose(O::checkForUpdates, episodes, env, &context);
    EXPECT_EQ(env.calls,
              (QStringList{u"artist:Artist"_s, u"album:7"_s, u"update:http://feed.invalid/b"_s}));
}

TEST(AudioTileOptionButtonTest, AnEmptyPageIdDisablesTheButton) {
    FakeOptionEnvironment env;
    ServiceRegistry services;
    StateScope scope(services, {});
    AudioTileOptionButton button(scope, {QString(), {optionTitle(1)}, {}, false}, &env);
    EXPECT_FALSE(button.isEnabled());
    // Opening the menu without going through the button is refused for the empty page id as well,
    // with a null result.
    EXPECT_EQ(AudioTileOptionButton::openMenu(services, button.params(), QRect(), &button, &env),
              nullptr);
    // This one has a page id and is disabled all the same. It differs from the enabled button
    // below in its empty list and in the last value, which that one leaves at its default.
    AudioTileOptionButton disallowed(scope, {u"feed"_s, {}, {}, false, false}, &env);
    EXPECT_FALSE(disallowed.isEnabled());
    AudioTileOptionButton enabled(scope, {u"page"_s, {optionTitle(1)}, {}, false}, &env);
    EXPECT_TRUE(enabled.isEnabled());
    EXPECT_EQ(enabled.toolTip(), u"More options"_s);
}

namespace {

// Lists the texts in menu order and skips actions without one, in the same way as the entry rules
// above are compared.
QStringList optionMenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->text().isEmpty()) texts << action->text();
    return texts;
}

// Returns the first action with exactly this text, or null, so callers must check the result
// before using it.
QAction* optionMenuAction(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

}  // namespace

// Follows one menu through its life: opened by a click, changed while open, then used. The window
// is declared after the environment and the scope, so it and the button it owns are destroyed
// before them.
TEST(AudioTileOptionButtonTest, AnOpenMenuFollowsTheStateAndAClickedToggleRunsItsAction) {
    FakeOptionEnvironment env;
    // The text Downloads only is the same whether the toggle is on or off, so the expected texts
    // do not depend on this value.
    env.current.downloadsOnly = true;
    ServiceRegistry services;
    StateScope scope(services, {});
    QWidget window;
    window.resize(400, 300);
    auto* button = new AudioTileOptionButton(
        scope, {u"http://feed.invalid/a"_s, {optionEpisode(1)}, {}, false}, &env, &window);
    window.show();
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu* menu = button->openedMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(optionMenuTexts(menu),
              (QStringList{u"Show completed episodes"_s, u"Downloads only"_s}));

    // The subscriptions arrive while the menu is open.
    env.current.subscribedFeedUrls = {u"http://feed.invalid/a"_s};
    // Setting the state alone tells the menu nothing; the signal does. Processing events
    // afterwards lets an update that was put off to the event loop take place before the texts are
    // read.
    Q_EMIT env.changed();
    QCoreApplication::processEvents();
    EXPECT_EQ(optionMenuTexts(menu), (QStringList{u"Show completed episodes"_s,
                                                  u"Check for updates"_s, u"Downloads only"_s}));

    // Looked up after the update, since an action fetched earlier might no longer belong to the
    // menu.
    QAction* downloads = optionMenuAction(menu, u"Downloads only"_s);
    ASSERT_NE(downloads, nullptr);
    // The row lets the click through to the menu, which runs the entry.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(downloads).center());
    EXPECT_EQ(env.calls, QStringList{u"downloadsOnly"_s});
    // Running a toggle also closes the menu.
    EXPECT_FALSE(menu->isVisible());
}

// A playlist's name is outside text: its "&" shows as it is and marks no shortcut, in the
// word order of the language.
TEST(AudioTileOptionButtonTest, AListNameWithAnAmpersandShowsAsItIs) {
    FakeOptionEnvironment env;
    ServiceRegistry services;
    StateScope scope(services, {});
    QWidget window;
    window.resize(400, 300);
    auto* button =
        new AudioTileOptionButton(scope, {u"R&B"_s, {optionTitle(1)}, {}, true}, &env, &window);
    window.show();
    // Opens the menu, collects its texts and closes it again, so that each call starts from a
    // closed menu and sees the current language. If no menu opens, the list is empty and the check
    // fails without a crash.
    const auto shownTexts = [&] {
        QTest::mouseClick(button, Qt::LeftButton);
        QMenu* menu = button->openedMenu();
        QStringList shown;
        if (menu) {
            for (QAction* action : menu->actions())
                shown << action->iconText();  // mnemonics taken out
            menu->close();
        }
        return shown;
    };
    // Qt removes a single & as a shortcut mark and turns a doubled one into a plain &. An
    // unescaped name would read RB here, so finding R&B proves the escaping.
    EXPECT_TRUE(shownTexts().contains(u"Remove from R&B"_s))
        << shownTexts().join(u'|').toStdString();
    auto* locales = LocalizationScope::instance();
    // Japanese puts the name at the start of the text instead of the end, so the name must be
    // escaped wherever the translation places it.
    locales->setPreferredLocales({u"ja"_s});
    // A failed expectation lets the test go on, so the language is still set back below.
    EXPECT_TRUE(shownTexts().contains(u"R&B から削除"_s)) << shownTexts().join(u'|').toStdString();
    // The localization instance is shared by the whole process, and other tests compare English
    // texts.
    locales->setPreferredLocales({u"en"_s});
}

// Here the menu is opened from a list row and not from a button widget, so no environment is
// passed in: the menu's environment is registered with the services and found there.
TEST(AudioTileOptionButtonTest, TheOptionButtonOfATitleRowOpensTheRowsMenu) {
    FakeOptionEnvironment env;
    ServiceRegistry services;
    StateScope scope(services, {});
    Registered<AudioTileOptionEnvironment> registered(env, services);
    // A second environment for the list itself, which shows whether a click on the options area
    // was also taken as a tap on the row.
    FakeTileListEnvironment tiles;
    SliverLocalAudioTileList::Params p;
    p.audios = {optionTitle(0), optionTitle(1), optionTitle(2)};
    p.pageId = u"Mix"_s;
    // The removal entry expected below comes from this page type, and its text from the page id.
    p.audioPageType = AudioPageType::playlist;
    p.environment = &tiles;
    SliverLocalAudioTileList list(scope, std::move(p));
    list.resize(800, 400);
    list.show();
    QCoreApplication::processEvents();

    // The options area is part of the painted row, so the click goes to the viewport at the
    // rectangle the list reports for row 1.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.optionsRect(1).center());
    auto* menu = list.viewport()->findChild<QMenu*>(u"audioTileOptionMenu"_s);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    QAction* remove = optionMenuAction(menu, u"Remove from Mix"_s);
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    // One title, not three: the menu acts on the row that was clicked and not on the whole list.
    EXPECT_EQ(env.calls, QStringList{u"remove:Mix:1"_s});
    // Opening the menu must not start playback.
    EXPECT_TRUE(tiles.calls.isEmpty());
}

namespace {

// The application's environment with the library's operations recorded.
class RecordingScopeOptionEnvironment : public ScopeAudioTileOptionEnvironment {
public:
    using ScopeAudioTileOptionEnvironment::ScopeAudioTileOptionEnvironment;
    // One entry per call, each with the full list passed, so a test can tell one removal of two
    // titles from two removals of one.
    QList<QList<Audio>> likedRemovals;
    QList<PlaylistChange> playlistChanges;
    QList<qint64> albumLookups;

protected:
    // Replaces the protected operations that would reach the library, while the public methods of
    // the base class, which decide between them, run unchanged.
    QCoro::Task<void> removeLikedAudios(QList<Audio> audios) override {
        likedRemovals << audios;
        co_return;
    }
    QCoro::Task<void> changePlaylist(PlaylistChange change) override {
        playlistChanges << change;
        co_return;
    }
    QCoro::Task<QList<Audio>> findAlbum(qint64 albumId) override {
        albumLookups << albumId;
        // An empty result stands for an album that is not found.
        co_return QList<Audio>{};
    }
};

}  // namespace

// The page id selects the target: likedAudios goes to the liked titles, and any other name used
// here is taken as the id of a playlist.
TEST(ScopeAudioTileOptionEnvironmentTest, RemovalGoesToTheLikedTitlesOrThePlaylistOfThePage) {
    StateScope scope;
    RecordingScopeOptionEnvironment env(scope);
    const QList<Audio> audios{optionTitle(1), optionTitle(2)};
    env.removeFrom(u"likedAudios"_s, audios);
    env.removeFrom(u"Road trip"_s, {optionTitle(3)});
    // The removals are coroutines started from plain calls, so pending events are processed before
    // the records are read.
    QCoreApplication::processEvents();

    ASSERT_EQ(env.likedRemovals.size(), 1);
    EXPECT_EQ(env.likedRemovals[0], audios);
    ASSERT_EQ(env.playlistChanges.size(), 1);
    const PlaylistChange& change = env.playlistChanges[0];
    EXPECT_EQ(change.id, u"Road trip"_s);
    EXPECT_EQ(change.action, PlaylistAction::removeFrom);
    // The audios of a change are optional, so their presence is asserted before they are
    // dereferenced.
    ASSERT_TRUE(change.audios.has_value());
    EXPECT_EQ(*change.audios, QList<Audio>{optionTitle(3)});
    EXPECT_FALSE(change.fromExternalSource);

    // An album the library no longer knows opens nothing (no page is pushed, nothing throws).
    env.showAlbumPage(99);
    QCoreApplication::processEvents();
    // Exactly one lookup shows that the request did reach the library step before it ended without
    // a page.
    EXPECT_EQ(env.albumLookups, QList<qint64>{99});
}
