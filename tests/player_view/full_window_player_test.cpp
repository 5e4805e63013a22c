/*
 * Checks the full-window player from its outer view down to single text lines, with the engine's
 * signals emitted by hand and time moved by a test clock. What is played decides the content: a
 * song or station leads to the body with picture and explorer tabs, a reported video track to the
 * video player with its overlay. Window width and the stored tab index then decide how the body is
 * arranged. Widgets and tests meet in the shared scope, settings and service, so most tests play
 * something first, build the widget, and settle before reading it.
 */
#include "player/view/full_window_player.h"
#include "common/view/frame/header_bar.h"
#include "common/view/theme/theme_controller.h"
#include "player/manager/video_full_screen_manager.h"
#include "player/view/full_window_player_body.h"
#include "player/view/full_window_player_header_bar.h"
#include "player/view/full_window_player_image.h"
#include "player/view/full_window_player_top_controls.h"
#include "player/view/full_window_video_player.h"
#include "player/view/playback_rate_button.h"
#include "player/view/player_explorer.h"
#include "player/view/player_main_controls.h"
#include "player/view/player_pause_timer_button.h"
#include "player/view/player_text_line.h"
#include "player/view/player_title_and_artist.h"
#include "player/view/player_view.h"
#include "player/view/queue/queue_body.h"
#include "player/view/video_overlay_controls.h"
#include "player/view/video_surface.h"
#include "player/view/volume_slider_popup.h"
#include "player_view_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Audio fullWindowSong() {
    return Audio(
        AudioData{.path = u"/music/song.mp3"_s, .title = u"Song"_s, .artist = u"Artist"_s});
}

Audio fullWindowStation() {
    return Audio(AudioData{.url = u"https://radio.test/live"_s,
                           .audioType = AudioType::radio,
                           .title = u"Station"_s,
                           .uuid = u"uuid-1"_s});
}

// The podcast form has a URL and neither artist nor album, and ignores the album argument. Other
// types get the local file, whose album stays unset unless one is passed.
Audio fullWindowVideo(AudioType type = AudioType::local,
                      std::optional<QString> album = std::nullopt) {
    if (type == AudioType::podcast)
        return Audio(AudioData{.url = u"https://pod.test/v.mp4"_s,
                               .audioType = AudioType::podcast,
                               .title = u"Clip"_s});
    return Audio(AudioData{
        .path = u"/videos/clip.mp4"_s, .title = u"Clip"_s, .artist = u"Maker"_s, .album = album});
}

class FullWindowPlayerTest : public PlayerViewTest {
protected:
    void SetUp() override {
        PlayerViewTest::SetUp();
        // Plain labels with known texts fill the slots, so a test can tell by the text alone which
        // slot a tab was built from. They are set before a test creates its first view.
        viewSlots->lyricsViewer = [](QWidget* parent) {
            return new QLabel(u"lyrics view"_s, parent);
        };
        viewSlots->radioHistoryList = [](QWidget* parent) {
            return new QLabel(u"history view"_s, parent);
        };
    }

    // Playing the file is followed by a track list sent by hand, since it is the video track that
    // this setup uses to make the service report a video. The assertion leaves only this helper:
    // if it fails, the calling test is marked as failed but runs on.
    void playVideo(const Audio& audio) {
        play({audio});
        QList<EngineTrack> tracks{EngineTrack{.type = u"video"_s, .fps = 25.0}};
        Q_EMIT engine->tracksChanged(tracks);
        settle();
        ASSERT_TRUE(service->isVideo());
    }

    // A window of `width` holding the body, as the full-window player lays it out.
    std::unique_ptr<QWidget> windowWithBody(int width) {
        auto window = std::make_unique<QWidget>();
        window->resize(width, 800);
        auto* layout = new QVBoxLayout(window.get());
        // The shell places the player by geometry: nothing keeps the window wide.
        layout->setSizeConstraint(QLayout::SetNoConstraint);
        // The body is a child of the window, so the returned pointer owns everything and a test
        // must keep it for as long as it uses the body or its explorer.
        layout->addWidget(new FullWindowPlayerBody(*scope, window.get()));
        window->show();
        settle();
        return window;
    }

    // An empty index removes the key, which is a different case from storing 0: the explorer then
    // has to choose a tab with no stored value at all.
    void storeTabIndex(std::optional<qint64> index) {
        if (index)
            awaitSync(settings->setValue(PlayerExplorer::tabIndexKey, QVariant(*index)));
        else
            awaitSync(settings->store().remove(PlayerExplorer::tabIndexKey));
    }
};

TEST_F(FullWindowPlayerTest, ExplorerTabsFollowTheBreakpointAndTheStoredIndex) {
    play({fullWindowSong()});
    struct Case {
        int width;
        std::optional<qint64> stored;
        int tabs;
        int selected;
        QString label;
    };
    // The expected selection is the stored index held within 0 and tabs - 1: with three tabs 7
    // gives 2 and -3 gives 0, with two tabs 9 gives 1, and nothing stored gives 0. The index is a
    // position, not a tab's identity, so a stored 1 means the queue at 1000 but the lyrics at
    // 1001.
    const QList<Case> cases{
        // 1000 wide: the picture is the first of three tabs.
        {1000, std::nullopt, 3, 0, u"Arts"_s},
        {1000, 1, 3, 1, u"Queue"_s},
        {1000, 2, 3, 2, u"Lyrics"_s},
        {1000, 7, 3, 2, u"Lyrics"_s},
        {1000, -3, 3, 0, u"Arts"_s},
        // 1001 wide: picture beside the explorer of two tabs; index 2 is the lyrics (index 1).
        {1001, std::nullopt, 2, 0, u"Queue"_s},
        {1001, 1, 2, 1, u"Lyrics"_s},
        {1001, 2, 2, 1, u"Lyrics"_s},
        {1001, 9, 2, 1, u"Lyrics"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u"width %1, stored %2"_s.arg(c.width)
                         .arg(c.stored ? QString::number(*c.stored) : u"none"_s)
                         .toStdString());
        // Stored before the window is built, so each case's new explorer finds its own value and
        // not the one left by the case before.
        storeTabIndex(c.stored);
        auto window = windowWithBody(c.width);
        auto* body = window->findChild<FullWindowPlayerBody*>();
        EXPECT_EQ(body->isWide(), c.width > 1000);
        ASSERT_TRUE(body->explorer());
        EXPECT_EQ(body->explorer()->tabCount(), c.tabs);
        EXPECT_EQ(body->explorer()->currentIndex(), c.selected);
        EXPECT_EQ(body->explorer()->tabLabel(c.selected), c.label);
        // The picture sits in the first tab only in the narrow layout.
        EXPECT_EQ(body->explorer()->findChild<FullWindowPlayerImage*>() != nullptr,
                  c.width <= 1000);
        // The search starts at the window and goes through all levels, so it finds the picture
        // inside the first tab as well as beside the explorer.
        EXPECT_TRUE(window->findChild<FullWindowPlayerImage*>());
    }
}

// Title and artist take their column's width: a short title is whole, a long one wraps to
// two lines before it elides, in both layouts. They were cut to a few letters ("An…").
TEST_F(FullWindowPlayerTest, TitleAndArtistTakeTheColumnAndWrapBeforeEliding) {
    const QString longTitle =
        u"Café du Port de la Lune et des Étoiles Filantes du Soir d'Été à Marseille, "
        u"Version Longue Enregistrée en Public au Théâtre"_s;
    // The widths lie on both sides of the breakpoint: 1920 and 1001 give the wide layout, 1000 and
    // 700 the narrow one.
    for (int width : {1920, 1001, 1000, 700}) {
        SCOPED_TRACE(width);
        play({Audio(AudioData{.path = u"/music/a.mp3"_s, .title = u"Ange"_s, .artist = u"Ange"_s}),
              Audio(AudioData{
                  .path = u"/music/b.mp3"_s, .title = longTitle, .artist = u"Orchestre"_s})});
        auto window = windowWithBody(width);
        window->resize(width, 1000);
        settle();
        auto* block = window->findChild<PlayerTitleAndArtist*>();
        ASSERT_TRUE(block);
        PlayerTextLine* title = block->titleLine();
        // The body's column: 500 wide beside the explorer, else the tab's width up to 500.
        EXPECT_GE(title->width(), std::min(500, width - 60));
        // One entry equal to the full text means that the title was neither wrapped nor elided.
        EXPECT_EQ(title->shownLines(), QStringList{u"Ange"_s});
        EXPECT_EQ(block->artistLine()->shownLines(), QStringList{u"Ange"_s});

        play({Audio(
            AudioData{.path = u"/music/b.mp3"_s, .title = longTitle, .artist = u"Orchestre"_s})});
        settle();
        // The line widget found before the change of title is read again here, so the test also
        // relies on the block updating its lines in place instead of replacing them.
        const QStringList lines = title->shownLines();
        ASSERT_EQ(lines.size(), 2);
        // The added space proves that the break falls between two words: the first line is a
        // beginning of the title that stops just before a space.
        EXPECT_TRUE(longTitle.startsWith(lines[0] + u' ')) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].endsWith(u"…"_s)) << lines[1].toStdString();
        // Two shown lines are not enough if the widget stays one line high, as the second would be
        // cut off.
        EXPECT_GE(title->height(), 2 * QFontMetrics(title->font()).height());
    }
    // Each line of a wrapped text fits the width it was wrapped to.
    const QFont font = QFont();
    // Wrapping is a static function of text, font, width and line limit, so it can be measured
    // without a widget.
    for (const QString& line : PlayerTextLine::wrap(longTitle, font, 200, 2))
        EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), 200);
    EXPECT_EQ(PlayerTextLine::wrap(longTitle, font, 200, 1).size(), 1);
}

TEST_F(FullWindowPlayerTest, ATappedTabIsStoredAndTheLayoutFollowsTheWindow) {
    play({fullWindowSong()});
    auto window = windowWithBody(1200);
    auto* body = window->findChild<FullWindowPlayerBody*>();
    ASSERT_TRUE(body->isWide());
    // The click signal is emitted directly, which does not move the tab bar's own current tab. The
    // stored index therefore has to come from the click.
    Q_EMIT body->explorer()->tabBar()->tabBarClicked(1);
    settle();
    EXPECT_EQ(settings->getInt(PlayerExplorer::tabIndexKey), std::optional<qint64>(1));

    // Narrower: the explorer alone, three tabs; the stored 1 is now the queue.
    window->resize(900, 800);
    settle();
    ASSERT_FALSE(body->isWide());
    // The explorer is asked for through the body each time, so the checks hold whether the layout
    // change keeps it or builds another.
    EXPECT_EQ(body->explorer()->tabCount(), 3);
    EXPECT_EQ(body->explorer()->tabLabel(body->explorer()->currentIndex()), u"Queue"_s);
}

TEST_F(FullWindowPlayerTest, AStationShowsItsHearingHistoryAndLyricsComeFromTheirSlot) {
    storeTabIndex(0);
    play({fullWindowSong()});
    auto window = windowWithBody(1200);
    auto* explorer = window->findChild<PlayerExplorer*>();
    EXPECT_EQ(explorer->tabLabel(0), u"Queue"_s);
    EXPECT_TRUE(qobject_cast<QueueBody*>(explorer->tabContent(0)));
    EXPECT_EQ(qobject_cast<QLabel*>(explorer->tabContent(1))->text(), u"lyrics view"_s);

    play({fullWindowStation()});
    // This is the explorer found while the song played: the station has to change its first tab in
    // place. The content is fetched anew because the queue has given way to the history.
    EXPECT_EQ(explorer->tabLabel(0), u"Hearing history"_s);
    EXPECT_EQ(qobject_cast<QLabel*>(explorer->tabContent(0))->text(), u"history view"_s);
    EXPECT_EQ(explorer->currentIndex(), 0);
}

TEST_F(FullWindowPlayerTest, TheHeaderAndTopControlsOfAVideo) {
    // Without a video: transparent header, only the leave button, a gap of 10.
    play({fullWindowSong()});
    FullWindowPlayer player(*scope);
    EXPECT_EQ(player.headerGap(), 10);
    EXPECT_FALSE(player.headerBar()->isVideo());
    auto* controls = player.headerBar()->topControls();
    ASSERT_EQ(controls->controls().size(), 1);
    EXPECT_EQ(controls->leaveButton()->toolTip(), u"Leave full window mode"_s);
    EXPECT_EQ(controls->leaveButton()->glyphColor(),
              ThemeController::current().colorScheme.onSurface);
    EXPECT_TRUE(qobject_cast<FullWindowPlayerBody*>(player.body()));

    // A video: black header with white icons, volume and timer before the leave button, and
    // the video right under the header.
    playVideo(fullWindowVideo());
    EXPECT_EQ(player.headerGap(), 0);
    ASSERT_TRUE(player.headerBar()->isVideo());
    // The controls are fetched again after each change of audio, as the set depends on what is
    // played: one for a song, three for a video, four for an episode's video.
    controls = player.headerBar()->topControls();
    ASSERT_EQ(controls->controls().size(), 3);
    EXPECT_TRUE(qobject_cast<VolumeSliderPopup*>(controls->controls()[0]));
    EXPECT_TRUE(qobject_cast<PlayerPauseTimerButton*>(controls->controls()[1]));
    EXPECT_EQ(controls->leaveButton()->glyphColor(), QColor(Qt::white));
    auto* video = qobject_cast<FullWindowVideoPlayer*>(player.body());
    ASSERT_TRUE(video);
    EXPECT_TRUE(video->findChild<VideoSurface*>());

    // An episode's video adds the rate first.
    playVideo(fullWindowVideo(AudioType::podcast));
    controls = player.headerBar()->topControls();
    ASSERT_EQ(controls->controls().size(), 4);
    EXPECT_TRUE(qobject_cast<PlaybackRateButton*>(controls->controls()[0]));

    // The leave button clears full-window mode.
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    controls->leaveButton()->click();
    EXPECT_FALSE(scope->read(fullWindowModeManagerProvider).state());
}

TEST_F(FullWindowPlayerTest, TheVideosFullScreenHidesTheLeaveButtonAndEndsWithTheView) {
    playVideo(fullWindowVideo());
    // Held by a pointer so that the test can destroy the view midway and then look at the state it
    // leaves in the scope, which lives on.
    auto player = std::make_unique<FullWindowPlayer>(*scope);
    auto* video = qobject_cast<FullWindowVideoPlayer*>(player->body());
    ASSERT_TRUE(video && video->overlayControls());
    auto* button = video->overlayControls()->fullScreenButton();
    EXPECT_EQ(button->toolTip(), u"Enter full screen mode"_s);
    EXPECT_EQ(button->glyph().codePoint, Iconz::fullScreen().codePoint);

    button->click();
    settle();
    EXPECT_TRUE(scope->read(videoFullScreenManagerProvider).state());
    EXPECT_EQ(button->glyph().codePoint, Iconz::fullScreenExit().codePoint);
    EXPECT_EQ(button->toolTip(), u"Enter full screen mode"_s);
    // In full screen the accessor returns null, so code that uses the leave button has to allow
    // for its absence.
    EXPECT_FALSE(player->headerBar()->topControls()->leaveButton());

    // The video view goes (full-window mode off): the full screen goes with it.
    player.reset();
    EXPECT_FALSE(scope->read(videoFullScreenManagerProvider).state());
}

// Missing or repeated parts leave no dangling separator.
TEST_F(FullWindowPlayerTest, TheVideoTitleJoinsOnlyThePartsItHas) {
    // The parts come in the order title, album, artist. An album equal to the title is dropped, so
    // "Clip" with album "Clip" and no artist stays "Clip", and with no parts at all the result is
    // empty.
    EXPECT_EQ(FullWindowVideoPlayer::videoTitle(fullWindowVideo()), u"Clip - Maker"_s);
    EXPECT_EQ(FullWindowVideoPlayer::videoTitle(Audio(AudioData{
                  .path = u"/videos/clip.mp4"_s, .title = u"Clip"_s, .album = u"Clip"_s})),
              u"Clip"_s);
    EXPECT_EQ(FullWindowVideoPlayer::videoTitle(fullWindowVideo(AudioType::local, u"Reel"_s)),
              u"Clip - Reel - Maker"_s);
    EXPECT_EQ(FullWindowVideoPlayer::videoTitle(fullWindowStation()), u"Station"_s);
    EXPECT_EQ(FullWindowVideoPlayer::videoTitle(Audio(
                  AudioData{.url = u"https://radio.test/x"_s, .audioType = AudioType::radio})),
              QString());
}

TEST_F(FullWindowPlayerTest, TheOverlayHidesAfterTenSecondsWithoutMouseMovement) {
    playVideo(fullWindowVideo());
    QWidget host;
    host.resize(800, 450);
    // The host owns the overlay as its parent. The fixture's clock is passed in, so the ten
    // seconds pass by calls to advance and not by waiting.
    auto* overlay = new VideoOverlayControls(*scope, u"Clip -  - Maker"_s, true, &host, &clock);
    overlay->resize(host.size());
    host.show();
    settle();
    EXPECT_TRUE(overlay->controlsShown());
    // The overlay shows the title as given, including the empty part between the separators;
    // leaving out parts is the work of videoTitle.
    EXPECT_EQ(overlay->titleLabel()->toolTip(), u"Clip -  - Maker"_s);

    // The limit is tested to the millisecond: still shown at 9999, hidden at 10000.
    clock.advance(9999ms);
    EXPECT_TRUE(overlay->controlsShown());
    clock.advance(1ms);
    EXPECT_FALSE(overlay->controlsShown());
    // Hidden controls let no click through to their buttons.
    EXPECT_TRUE(overlay->mainControls()->testAttribute(Qt::WA_TransparentForMouseEvents));

    // A movement brings them back and starts the wait again.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once and leaves ownership with the caller, so the result can be
    // checked on the next line and the same event sent again.
    QCoreApplication::sendEvent(overlay, &move);
    EXPECT_TRUE(overlay->controlsShown());
    clock.advance(5000ms);
    QCoreApplication::sendEvent(overlay, &move);
    // By now 14000 ms have passed since the first movement but only 9000 since the second, so the
    // controls stay. The next 1000 complete the ten seconds.
    clock.advance(9000ms);
    EXPECT_TRUE(overlay->controlsShown());
    clock.advance(1000ms);
    EXPECT_FALSE(overlay->controlsShown());
}

TEST_F(FullWindowPlayerTest, WithoutThePlayerColourTheBackgroundIsTheCardColour) {
    play({fullWindowSong()});
    // Switched off before both views are built, so they start with the setting already in force.
    setBool(u"usePlayerColor"_s, false);
    PlayerView full(*scope, PlayerPosition::fullWindow);
    PlayerView bottom(*scope, PlayerPosition::bottom);
    EXPECT_EQ(full.baseColor(), ThemeController::current().cardColor);
    EXPECT_EQ(bottom.baseColor(), ThemeController::current().cardColor);
    EXPECT_TRUE(qobject_cast<FullWindowPlayer*>(full.content()));
}

}  // namespace
