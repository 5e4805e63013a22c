/*
 * Checks how lyrics are looked up and shown, from the provider behind lookup() up to the widgets.
 * The fixture registers the real local service next to a fake online one and keeps a handle on the
 * fake, so a test can set its answers and count its calls. A request holds the audio, an optional
 * title and artist, and whether to go online; local lyrics win over the online service. Playback
 * is driven by emitting positionChanged on the engine, and settle() has to run before the
 * highlight or scroll position is checked.
 */
#include "common/data/preference_keys.h"
#include "common/view/controls/common_switch.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/controls/progress.h"
#include "lyrics/manager/lyrics_manager.h"
#include "lyrics/service/local_lyrics_service.h"
#include "lyrics/service/online_lyrics_service.h"
#include "lyrics/view/lrc_line_model.h"
#include "lyrics/view/lrc_line_viewer.h"
#include "lyrics/view/lyrics_viewer.h"
#include "lyrics/view/no_lyrics_found.h"
#include "lyrics/view/player_lyrics.h"
#include "player_view/player_view_fixture.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QAbstractItemModelTester>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Answers from a table by title, recording every lookup.
class FakeOnlineLyrics : public OnlineLyricsService {
public:
    // The arguments of one lookup as they arrived, so a test can check what the manager derived
    // from the audio.
    struct Call {
        std::optional<QString> album, artist;
        std::optional<qint64> durationMs;
        QString title;
    };
    // The override below needs neither network nor database, so the base gets null for both and an
    // empty address.
    FakeOnlineLyrics() : OnlineLyricsService(nullptr, nullptr, QUrl()) {}

    // Records the call before choosing an answer, so failed lookups count too. The future is
    // already completed on return. A title missing from the table yields a default-constructed
    // Result, which is how QHash::value answers an unknown key.
    Future<Result> fetchOnlineLyrics(std::optional<QString> album, std::optional<QString> artist,
                                     std::optional<qint64> durationMs, QString title) override {
        calls->append({album, artist, durationMs, title});
        Completer<Result> answer;
        if (failing->contains(title)) {
            answer.completeError(std::make_exception_ptr(std::runtime_error("server down")));
        } else {
            answer.complete(answers->value(title));
        }
        return answer.future();
    }
    int callsFor(const QString& title) const {
        return int(std::count_if(calls->begin(), calls->end(),
                                 [&](const Call& c) { return c.title == title; }));
    }

    std::shared_ptr<QList<Call>> calls = std::make_shared<QList<Call>>();
    std::shared_ptr<QHash<QString, Result>> answers = std::make_shared<QHash<QString, Result>>();
    // Checked before the answers table, so a title listed here fails even if it also has an
    // answer.
    std::shared_ptr<QSet<QString>> failing = std::make_shared<QSet<QString>>();
};

// The path is built from the title, so different titles are different files. The duration has a
// fraction on purpose: 185500.9 must reach the online service as 185500.
Audio lyricsAudio(const QString& title, std::optional<QString> lyrics = {}) {
    return Audio(AudioData{.path = u"/music/"_s + title + u".mp3"_s,
                           .title = title,
                           .durationMs = 185500.9,
                           .artist = u"Artist"_s,
                           .album = u"Album"_s,
                           .lyrics = std::move(lyrics)});
}

// Rows 0 and 1 share second 1, and seconds 2 and 4 have no line; the highlight checks depend on
// both.
const QString lyricsSynced =
    u"[00:01.00]One\n[00:01.50]One again\n[00:03.00]Three\n[00:05.00]Five"_s;

}  // namespace

class LyricsViewTest : public PlayerViewTest {
protected:
    // The online service is registered as an instance, not a factory, so the manager talks to the
    // same object the test inspects.
    void SetUp() override {
        PlayerViewTest::SetUp();
        auto& r = ServiceRegistry::instance();
        r.registerFactory<LocalLyricsService>(
            [] { return std::make_shared<LocalLyricsService>(); });
        r.registerInstance<OnlineLyricsService>(online);
    }
    // Runs the provider in the fixture's scope and blocks until it answers. An empty optional
    // means that no lyrics were found.
    std::optional<LyricsAndArtResult> lookup(LyricsAndArtParam param) {
        return awaitSync(scope->future(lyricsManagerProvider(param)));
    }

    std::shared_ptr<FakeOnlineLyrics> online = std::make_shared<FakeOnlineLyrics>();
};

TEST_F(LyricsViewTest, SourceOrder) {
    const QString lines = u"[00:01.00]a\n[00:02.00]b"_s;
    // Embedded synced lyrics: the lines, no online lookup.
    auto synced = lookup({lyricsAudio(u"s"_s, lines), {}, {}, true});
    ASSERT_TRUE(synced && synced->hasLines());
    EXPECT_FALSE(synced->lyrics);
    // Embedded plain lyrics: the text, no online lookup.
    auto plain = lookup({lyricsAudio(u"p"_s, u"Words"_s), {}, {}, true});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->lyrics, u"Words"_s);
    // Nothing local, online off: none and no request.
    EXPECT_FALSE(lookup({lyricsAudio(u"n"_s), {}, {}, false}));
    EXPECT_TRUE(online->calls->isEmpty());

    // Nothing local: online with the album, artist, whole milliseconds and title.
    online->answers->insert(u"n"_s, LyricsAndArtResult{.lyrics = u"Found"_s});
    // The same audio gave nothing above with online off. The flag is part of the request, so that
    // earlier empty answer is not reused here.
    EXPECT_EQ(lookup({lyricsAudio(u"n"_s), {}, {}, true})->lyrics, u"Found"_s);
    ASSERT_EQ(online->calls->size(), 1);
    const auto& call = online->calls->first();
    EXPECT_EQ(call.album, u"Album"_s);
    EXPECT_EQ(call.artist, u"Artist"_s);
    // The fraction is cut, not rounded: 185500.9 would otherwise become 185501.
    EXPECT_EQ(call.durationMs, 185500);
    // A station's announced artist and title replace its own; no audio asks with an empty title.
    lookup({stationAudio(u"Radio"_s), u"Title"_s, u"Singer"_s, true});
    EXPECT_EQ(online->calls->last().title, u"Title"_s);
    EXPECT_EQ(online->calls->last().artist, u"Singer"_s);
    lookup({stationAudio(u"Radio"_s), {}, {}, true});
    EXPECT_EQ(online->calls->last().title, u"Radio"_s);
    lookup({std::nullopt, {}, {}, true});
    EXPECT_EQ(online->calls->last().title, QString());
    EXPECT_FALSE(online->calls->last().artist);

    // Kept for the run: the same request asks nothing again.
    const auto before = online->calls->size();
    lookup({lyricsAudio(u"n"_s), {}, {}, true});
    EXPECT_EQ(online->calls->size(), before);
}

TEST_F(LyricsViewTest, TheViewersRequest) {
    // The announced text is split at its first " - " only: "Singer - Song - Live" gives the artist
    // "Singer" and the title "Song - Live".
    const MpvMetaData announced({}, {}, {}, {}, {}, {}, {}, u"Singer - Song - Live"_s);
    auto radio = LyricsViewer::requestFor(stationAudio(u"Radio"_s), announced, std::nullopt);
    EXPECT_EQ(radio.artist, u"Singer"_s);
    EXPECT_EQ(radio.title, u"Song - Live"_s);
    EXPECT_TRUE(radio.fetchOnline);  // unset counts as on
    // Without metadata both fields stay unset, which leaves the station's own name to be used as
    // the title.
    auto silent = LyricsViewer::requestFor(stationAudio(u"Radio"_s), std::nullopt, false);
    EXPECT_FALSE(silent.artist || silent.title);
    EXPECT_FALSE(silent.fetchOnline);
    // Only a station's metadata counts.
    EXPECT_FALSE(LyricsViewer::requestFor(lyricsAudio(u"x"_s), announced, true).title);
}

TEST_F(LyricsViewTest, ALocalTitleShowsItsLinesAndFollowsThePosition) {
    play({lyricsAudio(u"Local"_s, lyricsSynced)});
    LyricsViewer viewer(*scope);
    viewer.resize(400, 300);
    viewer.show();
    // The line viewer exists only once the lookup has answered, so its pointer is fetched after
    // this wait.
    ASSERT_TRUE(waitUntil([&] { return viewer.lyrics()->lineViewer() != nullptr; }, 2s));
    LrcLineViewer* lines = viewer.lyrics()->lineViewer();
    EXPECT_TRUE(viewer.lyrics()->autoScroll());
    EXPECT_EQ(lines->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Position and lines are compared by whole seconds. 1400 ms falls in second 1, and so do the
    // lines at 1000 and 1500 ms.
    Q_EMIT engine->positionChanged(1400ms);
    settle();
    // Two lines in the same second: the first.
    EXPECT_EQ(lines->highlightedIndex(), 0);
    EXPECT_EQ(lines->lineModel()->index(0).data(Qt::FontRole).value<QFont>().weight(), QFont::Bold);
    Q_EMIT engine->positionChanged(5s);
    settle();
    EXPECT_EQ(lines->highlightedIndex(), 3);
    // Back to a second without a line: the highlight stays.
    Q_EMIT engine->positionChanged(4s);
    settle();
    EXPECT_EQ(lines->highlightedIndex(), 3);
    // The highlight also moves backwards: second 3 has a line at row 2, so it goes from row 3 to
    // row 2.
    Q_EMIT engine->positionChanged(3s);
    settle();
    EXPECT_EQ(lines->highlightedIndex(), 2);

    // The settings: collapsed at first; auto scroll off shows the scroll bar.
    EXPECT_FALSE(viewer.lyrics()->settingsPanel()->isVisible());
    viewer.lyrics()->settingsToggle()->click();
    EXPECT_TRUE(viewer.lyrics()->settingsPanel()->isVisible());
    viewer.lyrics()->autoScrollSwitch()->click();
    EXPECT_FALSE(viewer.lyrics()->autoScroll());
    EXPECT_EQ(lines->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(LyricsViewTest, HighlightRules) {
    const QList<LrcLine> lines = {{1000, u"a"_s}, {1500, u"b"_s}, {9000, u"c"_s}, {3000, u"d"_s}};
    // Lines out of time order: the first match decides, nothing assumes sorted lines.
    EXPECT_EQ(LrcLineViewer::lineAt(lines, 1999ms), 0);
    EXPECT_EQ(LrcLineViewer::lineAt(lines, 3s), 3);
    EXPECT_EQ(LrcLineViewer::lineAt(lines, 2s), std::nullopt);
    EXPECT_EQ(LrcLineViewer::lineAt(lines, std::nullopt), std::nullopt);

    play({lyricsAudio(u"Local"_s)});
    // Sent before the viewer exists: the viewer must start from the current position and not wait
    // for the next tick. Second 9 belongs to row 2.
    Q_EMIT engine->positionChanged(9s);
    settle();
    LrcLineViewer viewer(*scope, lines, true, true);
    // Aborts the run if the model breaks the item model contract, and keeps watching through the
    // setLines calls below.
    QAbstractItemModelTester tester(viewer.lineModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    viewer.resize(300, 60);
    viewer.show();
    EXPECT_EQ(viewer.highlightedIndex(), 2);
    // Other lines in place: the index carries over; beyond the new list it highlights nothing.
    viewer.setLines({{20000, u"x"_s}}, true);
    EXPECT_EQ(viewer.highlightedIndex(), 2);
    EXPECT_EQ(viewer.lineModel()->index(0).data(Qt::FontRole).value<QFont>().weight(),
              QFont::Light);
    // An empty list must not upset the kept index either; row 2 is highlighted again once the full
    // list returns.
    viewer.setLines({}, true);
    EXPECT_EQ(viewer.lineModel()->rowCount(), 0);
    viewer.setLines(lines, true);
    EXPECT_EQ(viewer.highlightedIndex(), 2);
    // Lines that do not follow the position are never highlighted.
    LrcLineViewer station(*scope, lines, false, false);
    // Second 1 would match row 0, so an empty highlight shows that the position is ignored.
    Q_EMIT engine->positionChanged(1s);
    settle();
    EXPECT_EQ(station.highlightedIndex(), std::nullopt);
}

TEST_F(LyricsViewTest, AutoScrollKeepsTheSungLineInTheMiddle) {
    QList<LrcLine> lines;
    // One line per second, so the row number equals the second: 40 s is row 40.
    for (int i = 0; i < 60; ++i) lines.append({i * 1000, u"line %1"_s.arg(i)});
    play({lyricsAudio(u"Local"_s)});
    LrcLineViewer viewer(*scope, lines, true, true);
    viewer.resize(300, 200);
    viewer.show();
    settle();
    Q_EMIT engine->positionChanged(40s);
    settle();
    const QRect sung = viewer.visualRect(viewer.lineModel()->index(40));
    // The row need not sit exactly in the middle; an offset of up to one row height passes.
    EXPECT_NEAR(sung.center().y(), viewer.viewport()->height() / 2, sung.height());
    // Scrolled away by the user: the next tick brings it back.
    viewer.verticalScrollBar()->setValue(0);
    Q_EMIT engine->positionChanged(41s);
    settle();
    // After the jump back, row 41 only has to lie wholly inside the viewport.
    EXPECT_TRUE(
        viewer.viewport()->rect().contains(viewer.visualRect(viewer.lineModel()->index(41))));
}

TEST_F(LyricsViewTest, StatesOfTheLyricsArea) {
    // Plain text, trimmed.
    PlayerLyrics plain(*scope, {lyricsAudio(u"p"_s, u"  Words \n"_s), {}, {}, true}, true, true);
    // The kind of body widget tells the state. The cast gives null for any other body, so this
    // waits until the text view is in place.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<QPlainTextEdit*>(plain.body()); }, 2s));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(plain.body())->toPlainText(), u"Words"_s);
    // None found, online off: at once, no request.
    PlayerLyrics none(*scope, {lyricsAudio(u"n"_s), {}, {}, false}, true, true);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<NoLyricsFound*>(none.body()); }, 2s));
    EXPECT_TRUE(online->calls->isEmpty());
    // Switching online lookup on makes a new request.
    none.setRequest({lyricsAudio(u"n"_s), {}, {}, true}, true);
    // No call had been made before setRequest, so this one can only come from the new request.
    ASSERT_TRUE(waitUntil([&] { return online->callsFor(u"n"_s) == 1; }, 2s));
    // The online switch stores the setting.
    none.onlineSwitch()->click();
    auto& stored = scope->read(settingsBoolManagerProvider(PreferenceKeys::tryToFetchLyricsOnline));
    EXPECT_TRUE(waitUntil([&] { return stored.state() == false; }, 2s));
}

TEST_F(LyricsViewTest, TwoFailingTitlesEachRetryTheirOwnLookup) {
    // Registered before the views are built, so their retry countdowns run on the hand-driven
    // clock.
    Registered<Clock> manual(clock);
    online->failing->insert(u"A"_s);
    online->failing->insert(u"B"_s);
    const LyricsAndArtParam a{lyricsAudio(u"A"_s), {}, {}, true};
    const LyricsAndArtParam b{lyricsAudio(u"B"_s), {}, {}, true};
    EXPECT_NE(a.retryId(), b.retryId());
    // The id joins path, title and artist with underscores. Unset parts stay empty, which leaves
    // the two trailing underscores here; the station below has all three parts.
    EXPECT_EQ(a.retryId(), u"/music/A.mp3__"_s);
    EXPECT_EQ(LyricsAndArtParam({stationAudio(u"R"_s), u"T"_s, u"S"_s, true}).retryId(),
              u"http://radio.test/R_T_S"_s);

    // Both views are alive at once, so their countdowns run side by side and could be mixed up if
    // the ids were equal.
    PlayerLyrics first(*scope, a, true, true);
    PlayerLyrics second(*scope, b, true, true);
    ASSERT_TRUE(waitUntil(
        [&] {
            return qobject_cast<ErrorRetryBody*>(first.body()) &&
                   qobject_cast<ErrorRetryBody*>(second.body());
        },
        2s));
    EXPECT_EQ(online->callsFor(u"A"_s), 1);
    EXPECT_EQ(online->callsFor(u"B"_s), 1);
    // The countdowns run out (five seconds down to 0, then the retry): each title looks
    // itself up again.
    clock.advance(6s);
    // The two lookups answer in either order.
    ASSERT_TRUE(waitUntil(
        [&] { return online->callsFor(u"A"_s) == 2 && online->callsFor(u"B"_s) == 2; }, 5s));
}
