#include "player/view/bottom_player.h"
#include "app/app_router_factory.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "common/view/build_context_x.h"
#include "common/view/stream_provider/share_button.h"
#include "common/view/stream_provider/stream_provider_share_button.h"
#include "common/view/stream_provider/web_url_opener.h"
#include "player/view/bottom_player_image.h"
#include "player/view/bottom_player_like_and_star_button.h"
#include "player/view/bottom_player_row.h"
#include "player/view/playback_rate_button.h"
#include "player/view/player_main_controls.h"
#include "player/view/player_pause_timer_button.h"
#include "player/view/player_simple_track.h"
#include "player/view/player_text_line.h"
#include "player/view/player_title_and_artist.h"
#include "player/view/stop_button.h"
#include "player/view/stream_title_source.h"
#include "player/view/volume_slider_popup.h"
#include "player_view_fixture.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/recording_url_opener.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the title a station sends along with its stream; a test changes it by hand in the
// middle of playback.
class FakeStreamTitle : public StreamTitleSource {
public:
    QString icyTitle() const override { return title; }
    // The text is stored before the signal goes out, so a listener that calls icyTitle() from its
    // slot already gets the new one. The signal is sent even if the text is the same.
    void set(const QString& t) {
        title = t;
        Q_EMIT changed();
    }
    QString title;
};

// The spaces around the title and the markup characters in the podcast's name are deliberate
// input: the text test expects the title trimmed to "Episode" and the name unchanged.
Audio episode() {
    return Audio(AudioData{.url = u"https://pod.test/e.mp3"_s,
                           .audioType = AudioType::podcast,
                           .title = u" Episode "_s,
                           .feedUrl = u"https://pod.test/feed.xml"_s,
                           .podcastTitle = u"C++ <templates> & Tom & Jerry"_s});
}

Audio song(std::optional<qint64> albumId, std::optional<QString> album,
           std::optional<QString> artist) {
    // Each call gets a path of its own (s1.mp3, s2.mp3 and so on), so songs with equal texts still
    // differ as audios. The counter runs on across the tests of one process, so no test may count
    // on a certain number.
    static int n = 0;
    return Audio(AudioData{.path = u"/music/s"_s + QString::number(++n) + u".mp3"_s,
                           .title = u"Song"_s,
                           .artist = artist,
                           .album = album,
                           .albumDbId = albumId});
}

class BottomPlayerTest : public PlayerViewTest {
protected:
    void SetUp() override {
        PlayerViewTest::SetUp();
        store = std::make_shared<FakePageIdStore>(u"localAudio"_s);
        // Set before routing() reads the provider at the end of SetUp, so that the manager is made
        // with this store and the label router.
        scope->overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(store, &labelRouter);
        });
        viewSlots->streamTitle = titles;
        auto& slots = *viewSlots;
        // The label's text is what itemsOf() reports for the button, which lets the layout test
        // tell a heart from a star.
        slots.likeButton = [](StateScope&, const Audio&, const QColor&, QWidget* parent) {
            return new QLabel(u"heart"_s, parent);
        };
        slots.starButton = [](StateScope&, const Audio&, QWidget* parent) {
            return new QLabel(u"star"_s, parent);
        };
        // Makes a page builder for one kind. The inner lambda takes its id as auto because album
        // ids are numbers and others are texts; QVariant turns either into text, so album 42 is
        // noted as "album:42". The note is made when the route is built, not when it is pushed.
        const auto page = [this](const QString& kind) {
            return [this, kind](auto id) {
                built << kind + u':' + QVariant::fromValue(id).toString();
                return new QLabel(kind);
            };
        };
        slots.albumPage = page(u"album"_s);
        slots.artistPage = page(u"artist"_s);
        slots.podcastPage = page(u"podcast"_s);
        slots.stationPage = page(u"station"_s);
        // Notes the question as "album|artist" and finds nothing, so a tap that has to look up its
        // album ends in the not-found case.
        slots.findAlbumId = [this](ServiceRegistry&, QString album,
                                   QString artist) -> QCoro::Task<std::optional<qint64>> {
            lookups << album + u'|' + artist;
            co_return std::nullopt;
        };
        routing();
    }
    RoutingManager& routing() {
        auto& manager = scope->read(routingManagerProvider);
        manager.router();  // the shell makes it at start
        return manager;
    }

    int shellDepth() { return routing().router().shell().depth(); }
    // Builds the page on top of the shell navigator and names what was built.
    QString pushedPage() {
        // The top route sits at depth - 1. If it is missing or has no builder, the result is an
        // empty string, which fails the comparison instead of crashing.
        const Route* top = routing().router().shell().routeAt(shellDepth() - 1);
        if (!top || !top->build) return {};
        // The page is built only for the note it leaves in built; it has no parent, so it is
        // deleted here. The list grows through a test, hence the last entry is the one read.
        delete top->build();
        return built.isEmpty() ? QString() : built.last();
    }

    // The row's items by kind, left to right.
    static QStringList itemsOf(const BottomPlayerRow& row) {
        // The first cast that fits names the item. A widget of no known kind is listed by its
        // class name, so an unexpected item shows up in the failed comparison instead of being
        // passed over.
        QStringList out;
        for (QWidget* w : row.items()) {
            if (qobject_cast<BottomPlayerImage*>(w))
                out << u"image"_s;
            else if (qobject_cast<PlayerTitleAndArtist*>(w))
                out << u"title"_s;
            else if (auto* like = qobject_cast<BottomPlayerLikeAndStarButton*>(w)) {
                // The slot's button is a label in these tests; if there is none, as for an
                // episode, the item counts as "nothing" but keeps its place in the row.
                auto* label = qobject_cast<QLabel*>(like->button());
                out << (label ? label->text() : u"nothing"_s);
            } else if (qobject_cast<StopButton*>(w))
                out << u"stop"_s;
            else if (auto* c = qobject_cast<PlayerMainControls*>(w)) {
                // Integer division picks the middle control, index 2 of five for example. Its
                // width of 46 is what sets the wide row's round button apart from the narrow
                // row's.
                out << (qobject_cast<PlayerIconButton*>(
                            c->controls().value(c->controls().size() / 2))
                                    ->width() == 46
                            ? u"controls(round)"_s
                            : u"controls"_s);
            } else if (qobject_cast<PlaybackRateButton*>(w))
                out << u"rate"_s;
            else if (qobject_cast<PlayerPauseTimerButton*>(w))
                out << u"timer"_s;
            else if (qobject_cast<ShareButton*>(w))
                out << u"share"_s;
            else if (qobject_cast<VolumeSliderPopup*>(w))
                out << u"volume"_s;
            else if (w == row.queueButton())
                out << u"queue:"_s + w->toolTip();
            else
                out << QString::fromLatin1(w->metaObject()->className());
        }
        return out;
    }

    // Made with the fixture object, since SetUp hands it to the slots and the tests keep changing
    // it through this pointer.
    std::shared_ptr<FakeStreamTitle> titles = std::make_shared<FakeStreamTitle>();
    std::shared_ptr<FakePageIdStore> store;
    QStringList built, lookups;
    // Must stay declared before opened: members are initialised in this order, and the reference
    // below binds to a list inside this object's opener.
    RecordingUrlOpener::Installed browser;
    QList<QUrl>& opened = browser.opener->opened;
};

TEST_F(BottomPlayerTest, LayoutAtEachBreakpointForEachKindOfAudio) {
    // One bar serves all cases, so each step also checks that the row is laid out anew when the
    // audio or the width changes.
    BottomPlayer bar(*scope);
    bar.show();
    struct Case {
        Audio audio;
        int width;
        QStringList items;
    };
    const QStringList narrow{u"image"_s, u"title"_s, u"stop"_s, u"controls"_s};
    // 830 is the last narrow width and 831 the first wide one, so the pairs test both sides of the
    // limit. In the wide row an episode gains the rate button, and a station has a star and names
    // its queue button after the hearing history.
    const Case cases[] = {
        {localAudio(u"a"_s), 830, narrow},
        {localAudio(u"a"_s),
         831,
         {u"image"_s, u"title"_s, u"heart"_s, u"controls(round)"_s, u"stop"_s, u"timer"_s,
          u"share"_s, u"volume"_s, u"queue:Queue"_s}},
        {episode(), 830, narrow},
        {episode(),
         831,
         {u"image"_s, u"title"_s, u"nothing"_s, u"controls(round)"_s, u"stop"_s, u"rate"_s,
          u"timer"_s, u"share"_s, u"volume"_s, u"queue:Queue"_s}},
        {stationAudio(u"s"_s), 830, narrow},
        {stationAudio(u"s"_s),
         1400,
         {u"image"_s, u"title"_s, u"star"_s, u"controls(round)"_s, u"stop"_s, u"timer"_s,
          u"share"_s, u"volume"_s, u"queue:Hearing history"_s}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The trace takes the index before the play below raises it, so a failure names the right
        // case; the queue names q0, q1 and so on differ from case to case.
        SCOPED_TRACE(n);
        play({c.audio}, u"q"_s + QString::number(n++));
        bar.resize(c.width, BottomPlayer::barHeight);
        settle();
        // Stops the test here if there is no row, as the checks below dereference it.
        ASSERT_NE(bar.row(), nullptr);
        EXPECT_EQ(bar.height(), 90);
        EXPECT_EQ(bar.row()->isNarrow(), c.width <= 830);
        EXPECT_EQ(itemsOf(*bar.row()), c.items);
    }
}

TEST_F(BottomPlayerTest, ShownOnlyWithAnAudioAndNotForAFullWindowVideo) {
    BottomPlayer bar(*scope);
    bar.resize(1200, 90);
    bar.show();
    // Nothing has been played yet: the bar was shown as a widget but counts as not shown and takes
    // up no height.
    EXPECT_FALSE(bar.isShown());
    EXPECT_EQ(bar.height(), 0);
    play({localAudio(u"a"_s, 7)});
    EXPECT_TRUE(bar.isShown());
    EXPECT_EQ(bar.height(), 90);
    EXPECT_EQ(bar.row()->image()->content(), BottomPlayerImage::Content::localCover);

    // A video: its picture in the square, opening full-window mode; then the bar goes.
    QList<EngineTrack> tracks{EngineTrack{.type = u"video"_s, .fps = 25.0}};
    // The signal is sent by hand in place of a real decoder; a single video track turns the audio
    // already playing into a video.
    Q_EMIT engine->tracksChanged(tracks);
    settle();
    ASSERT_TRUE(service->isVideo());
    ASSERT_NE(bar.row(), nullptr);
    EXPECT_EQ(bar.row()->image()->content(), BottomPlayerImage::Content::video);
    // It takes both the video and the mode to remove the bar. The next step ends the video and
    // leaves the mode on, and the bar is back.
    scope->read(fullWindowModeManagerProvider).setFullWindowMode(true);
    settle();
    EXPECT_FALSE(bar.isShown());
    EXPECT_EQ(bar.height(), 0);

    // Full-window mode with a plain audio: empty square, exit button always shown, queue selected.
    Q_EMIT engine->tracksChanged({});
    settle();
    ASSERT_TRUE(bar.isShown());
    EXPECT_EQ(bar.row()->image()->content(), BottomPlayerImage::Content::empty);
    // isVisibleTo() asks whether the button would show if the bar did, so the answer doesn't
    // depend on the state of the bar's own window.
    EXPECT_TRUE(bar.row()->image()->overlayButton()->isVisibleTo(&bar));
    EXPECT_TRUE(bar.row()->queueButton()->isSelected());
    // The queue button is selected while the mode is on, so this click switches the mode off, and
    // the exit button over the image goes with it.
    bar.row()->queueButton()->click();
    settle();
    EXPECT_FALSE(scope->read(fullWindowModeManagerProvider).state());
    EXPECT_FALSE(bar.row()->queueButton()->isSelected());
    EXPECT_FALSE(bar.row()->image()->overlayButton()->isVisibleTo(&bar));

    awaitSync(service->stop());
    settle();
    EXPECT_EQ(bar.height(), 0);
}

// A toast (the share button's, say) floats above the bar instead of covering its controls,
// and goes back to the window's bottom when the bar goes.
TEST_F(BottomPlayerTest, ToastsFloatAboveTheBar) {
    QWidget window;
    window.resize(1200, 700);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the free height and pushes the bar to the window's lower edge: with a
    // height of 90 in a window of 700, its top is at 610.
    column->addStretch(1);
    auto* bar = new BottomPlayer(*scope);
    column->addWidget(bar);
    window.show();
    play({localAudio(u"a"_s, 7)});
    settle();
    ASSERT_TRUE(bar->isShown());
    BuildContextX::toast(&window, u"Copied"_s);
    settle();
    ASSERT_EQ(BuildContextX::toasts(&window).size(), 1);
    // The same toast is measured again after the stop, so it has to move while it is showing; a
    // toast placed only once would fail the last check.
    Toast* toast = BuildContextX::toasts(&window).front();
    EXPECT_LT(toast->geometry().bottom(), bar->geometry().top());

    awaitSync(service->stop());
    settle();
    EXPECT_EQ(bar->height(), 0);
    // With the bar gone, the toast's lower edge must lie below 610, in the strip that the bar had
    // covered.
    EXPECT_GT(toast->geometry().bottom(), window.height() - 90);
}

TEST_F(BottomPlayerTest, TitleAndArtistTexts) {
    PlayerTitleAndArtist block(*scope, PlayerPosition::bottom);
    play({stationAudio(u"RadioOne"_s)});
    // Without a stream title, the station's name stands in both lines.
    EXPECT_EQ(block.titleText(), u"RadioOne"_s);
    EXPECT_EQ(block.artistText(), u"RadioOne"_s);
    // The lines are read right after the signal, with no settle() between, so the block has to
    // update while the signal is being handled.
    titles->set(u"Artist - Song"_s);
    EXPECT_EQ(block.titleLine()->text(), u"Artist - Song"_s);
    EXPECT_EQ(block.artistLine()->text(), u"RadioOne"_s);
    EXPECT_EQ(block.titleLine()->toolTip(), u"Artist - Song"_s);
    // Stored text is shown as it is: an angle bracket is text, never markup.
    titles->set(u"C++ <templates> - Tom & Jerry <b>live</b>"_s);
    EXPECT_EQ(block.titleLine()->text(), u"C++ <templates> - Tom & Jerry <b>live</b>"_s);

    // The stream title set above is still there, but an episode shows its own title and not the
    // station's leftover.
    play({episode()}, u"e"_s);
    EXPECT_EQ(block.titleText(), u"Episode"_s);
    EXPECT_EQ(block.artistText(), u"C++ <templates> & Tom & Jerry"_s);

    EXPECT_EQ(block.simpleTrack(), nullptr);
    // The block already exists, so the setting has to take effect on it at once. It stays on for
    // the rest of the test: the station still gets no track, the local audio does.
    setBool(u"showPositionDuration"_s, true);
    EXPECT_NE(block.simpleTrack(), nullptr);
    play({stationAudio(u"RadioTwo"_s)}, u"r"_s);
    EXPECT_EQ(block.simpleTrack(), nullptr);
    play({localAudio(u"a"_s)}, u"l"_s);
    EXPECT_NE(block.simpleTrack(), nullptr);
}

TEST_F(BottomPlayerTest, TitleTapsCopyOrOpenTheAlbum) {
    QWidget window;
    window.resize(1000, 700);
    auto* block = new PlayerTitleAndArtist(*scope, PlayerPosition::bottom, &window);
    window.show();
    // With no audio there is nothing to copy or open.
    EXPECT_FALSE(block->tapsEnabled());

    // A station's stream title: copied, with the five searches.
    play({stationAudio(u"s"_s)});
    titles->set(u"Artist - Song"_s);
    block->tapTitle();
    ASSERT_EQ(BuildContextX::toasts(&window).size(), 1);
    EXPECT_EQ(
        BuildContextX::toasts(&window).front()->findChildren<StreamProviderShareButton*>().size(),
        5);

    // An episode: its address, and the one search button opens it.
    play({episode()}, u"e"_s);
    // The front toast must now be the one for the episode, with a single button instead of the
    // five from the station's.
    block->tapTitle();
    auto buttons =
        BuildContextX::toasts(&window).front()->findChildren<StreamProviderShareButton*>();
    ASSERT_EQ(buttons.size(), 1);
    buttons.front()->click();
    // The whole list is compared, so this also proves that neither tap opened an address by
    // itself.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://pod.test/e.mp3"_s)});

    // A local title with its album id opens the album and leaves full-window mode.
    auto& fullWindow = scope->read(fullWindowModeManagerProvider);
    fullWindow.setFullWindowMode(true);
    play({song(42, u"Album"_s, u"Band"_s)}, u"l"_s);
    block->tapTitle();
    settle();
    // The route is named after the album id as text; the page's kind only shows once pushedPage()
    // builds it.
    EXPECT_EQ(routing().currentRouteName(), u"42"_s);
    EXPECT_EQ(pushedPage(), u"album:42"_s);
    EXPECT_FALSE(fullWindow.state());
}

TEST_F(BottomPlayerTest, AnAlbumThatCannotBeFoundIsSaidSo) {
    QWidget window;
    window.resize(1000, 700);
    auto* block = new PlayerTitleAndArtist(*scope, PlayerPosition::bottom, &window);
    window.show();
    auto& fullWindow = scope->read(fullWindowModeManagerProvider);
    // Switched on first, so that the last check of each case can show that a failed search doesn't
    // leave the mode.
    fullWindow.setFullWindowMode(true);
    struct Case {
        Audio audio;
        QStringList lookups;
    };
    // A lookup needs both album and artist, and an artist of nothing but spaces counts as missing.
    // The message is the same whether the search failed or was never made.
    const Case cases[] = {
        {song(std::nullopt, u"Album"_s, u"Band"_s), {u"Album|Band"_s}},
        // Without both texts nothing is looked up.
        {song(std::nullopt, std::nullopt, u"Band"_s), {}},
        {song(std::nullopt, u"Album"_s, u"  "_s), {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        // Lookups and toasts are cleared for each case, because the checks below count what this
        // one tap caused.
        lookups.clear();
        BuildContextX::clearToasts(&window);
        play({c.audio}, u"q"_s + QString::number(n++));
        block->tapTitle();
        settle();
        EXPECT_EQ(lookups, c.lookups);
        const auto toasts = BuildContextX::toasts(&window);
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(qobject_cast<QLabel*>(toasts.front()->content())->text(),
                  AppLocalizations::of().albumNotFound());
        EXPECT_TRUE(built.isEmpty());
        EXPECT_TRUE(fullWindow.state());
    }
}

TEST_F(BottomPlayerTest, ArtistTapsOpenTheirPageUnlessItIsShown) {
    PlayerTitleAndArtist block(*scope, PlayerPosition::bottom);
    play({stationAudio(u"uuid-1"_s)});
    block.tapArtist();
    settle();
    EXPECT_EQ(routing().state(), u"uuid-1"_s);
    EXPECT_EQ(pushedPage(), u"station:uuid-1"_s);
    // The second tap on the same station must leave the depth as it is: its page is already on
    // top, so no copy is pushed.
    const int depth = shellDepth();
    block.tapArtist();
    settle();
    EXPECT_EQ(shellDepth(), depth);

    play({episode()}, u"e"_s);
    block.tapArtist();
    settle();
    // A podcast's page goes by its feed address, not by the episode's own address or the podcast's
    // name.
    EXPECT_EQ(pushedPage(), u"podcast:https://pod.test/feed.xml"_s);

    auto& fullWindow = scope->read(fullWindowModeManagerProvider);
    fullWindow.setFullWindowMode(true);
    // The artist's page goes by the name itself. Opening it also leaves full-window mode, as
    // opening an album does.
    play({song(1, u"Album"_s, u"Band"_s)}, u"l"_s);
    block.tapArtist();
    settle();
    EXPECT_EQ(pushedPage(), u"artist:Band"_s);
    EXPECT_FALSE(fullWindow.state());

    // Without an artist there is no page to open, so the tap must not push a route.
    const int before = shellDepth();
    play({song(1, u"Album"_s, std::nullopt)}, u"m"_s);
    block.tapArtist();
    settle();
    EXPECT_EQ(shellDepth(), before);
}

}  // namespace
