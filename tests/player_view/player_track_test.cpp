/*
 * Checks how position, duration and buffer become a slider, a live bar and time labels. The rules
 * are tested first as pure functions over a table, with no player. The widget tests then emit the
 * engine's signals, let the views settle, and compare labels, widths and recorded seeks with the
 * same rules. Positions come in with finer units, but slider values are whole seconds, and seeks
 * leave in microseconds.
 */
#include "player/view/player_track.h"
#include "player/view/player_simple_track.h"
#include "player/view/player_track_rules.h"
#include "player/view/track_slider.h"
#include "player_view_fixture.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(PlayerTrackRulesTest, Table) {
    using In = PlayerTrackRules::Input;
    // The expected maximum, value and buffer are whole seconds; the inputs are durations of any
    // precision.
    struct Case {
        const char* name;
        In in;
        bool live, seekable;
        qint64 maximum, value;
        std::optional<qint64> buffer;
        QString tip;
    };
    const auto radio = AudioType::radio, local = AudioType::local, podcast = AudioType::podcast;
    // A live bar needs a playing radio stream shorter than 10 s. The slider falls back to 0 of 1
    // when the track is inactive, the duration is unknown or the position has reached the end,
    // while the tooltip still shows the real times. Local titles show no buffer. In the other
    // cases the buffer appears only up to the maximum shown: with a maximum of 1, a buffer of 1
    // appears, but 12 and 100 do not.
    const Case cases[] = {
        {"local, seekable",
         {true, 65s, 200s, 100s, local, true},
         false,
         true,
         200,
         65,
         std::nullopt,
         u"01:05 / 03:20"_s},
        {"episode shows its buffer",
         {true, 65s, 200s, 100s, podcast, true},
         false,
         true,
         200,
         65,
         100,
         u"01:05 / 03:20"_s},
        {"buffer beyond the end is not shown",
         {true, 65s, 200s, 201s, podcast, true},
         false,
         true,
         200,
         65,
         std::nullopt,
         u"01:05 / 03:20"_s},
        {"fractions are truncated",
         {true, 1999ms, 2999ms, {}, podcast, true},
         false,
         true,
         2,
         1,
         std::nullopt,
         u"00:01 / 00:02"_s},
        {"unknown duration: disabled at zero, no live bar",
         {true, 12s, {}, 12s, radio, true},
         false,
         false,
         1,
         0,
         std::nullopt,
         u"00:12 / 00:00"_s},
        {"9 s while playing: live bar",
         {true, 3s, 9s, 3s, radio, true},
         true,
         true,
         9,
         3,
         3,
         u"00:03 / 00:09"_s},
        {"9 s but paused: slider",
         {true, 3s, 9s, 3s, radio, false},
         false,
         true,
         9,
         3,
         3,
         u"00:03 / 00:09"_s},
        {"10 s: slider",
         {true, 3s, 10s, 3s, radio, true},
         false,
         true,
         10,
         3,
         3,
         u"00:03 / 00:10"_s},
        {"9 s of a local title: slider",
         {true, 3s, 9s, 3s, local, true},
         false,
         true,
         9,
         3,
         std::nullopt,
         u"00:03 / 00:09"_s},
        {"position equal to duration: 0 of 1",
         {true, 200s, 200s, 1s, podcast, true},
         false,
         false,
         1,
         0,
         1,
         u"03:20 / 03:20"_s},
        {"inactive: 0 of 1",
         {false, 65s, 200s, 100s, podcast, true},
         false,
         false,
         1,
         0,
         std::nullopt,
         u"01:05 / 03:20"_s},
        {"nothing known",
         {true, {}, {}, {}, {}, false},
         false,
         false,
         1,
         0,
         std::nullopt,
         u"00:00 / 00:00"_s},
        {"an hour",
         {true, 3600s, 7200s, {}, local, true},
         false,
         true,
         7200,
         3600,
         std::nullopt,
         u"01:00:00 / 02:00:00"_s},
    };
    for (const auto& c : cases) {
        // Adds the case name to each failure below, which would otherwise not tell which row of
        // the table broke.
        SCOPED_TRACE(c.name);
        const auto t = PlayerTrackRules::track(c.in);
        EXPECT_EQ(t.liveIndicator, c.live);
        EXPECT_EQ(t.seekable, c.seekable);
        EXPECT_EQ(t.maximum, c.maximum);
        EXPECT_EQ(t.value, c.value);
        EXPECT_EQ(t.buffer, c.buffer);
        EXPECT_EQ(t.toolTip, c.tip);
    }
    struct Width {
        std::optional<Duration> time;
        int track, simple;
    };
    // The wider label starts at exactly one hour, when the text gains an hours part. One
    // microsecond less, 3599999999us, still gets the narrow one, and so does an unknown time.
    const Width widths[] = {
        {std::nullopt, 40, 35}, {3599s, 40, 35}, {3599999999us, 40, 35}, {3600s, 60, 48}};
    for (const auto& w : widths) {
        EXPECT_EQ(PlayerTrackRules::labelWidth(w.time), w.track);
        EXPECT_EQ(PlayerTrackRules::simpleLabelWidth(w.time), w.simple);
    }
}

class PlayerTrackTest : public PlayerViewTest {};

TEST_F(PlayerTrackTest, FollowsThePlayerAndSeeksByWholeSeconds) {
    PlayerTrack full(*scope, false, true);
    full.resize(400, 20);
    full.show();
    play({episodeAudio(u"e"_s)});
    Q_EMIT engine->durationChanged(7200s);
    // One second short of the hour, with a duration of two hours: the two labels are sized
    // separately, 40 and 60. The next second moves the position label to 60 as well.
    Q_EMIT engine->positionChanged(3599s);
    settle();
    EXPECT_EQ(full.positionLabel()->text(), u"59:59"_s);
    EXPECT_EQ(full.positionLabel()->width(), 40);
    EXPECT_EQ(full.durationLabel()->text(), u"02:00:00"_s);
    EXPECT_EQ(full.durationLabel()->width(), 60);
    Q_EMIT engine->positionChanged(3600s);
    settle();
    EXPECT_EQ(full.positionLabel()->text(), u"01:00:00"_s);
    EXPECT_EQ(full.positionLabel()->width(), 60);

    engine->calls.clear();
    TrackSlider* slider = full.slider();
    const int x = slider->width() / 4;
    // The expected seek is read back from valueAt() for the same x, so the test does not depend on
    // the slider's exact geometry. The value is in seconds and the log in microseconds: 1800 would
    // be logged as "seek:1800000000".
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(x, slider->height() / 2));
    settle();
    const QStringList seeks = engine->callsStartingWith(u"seek:"_s);
    ASSERT_EQ(seeks.size(), 1);
    EXPECT_EQ(seeks.front(), u"seek:"_s + QString::number(slider->valueAt(x) * 1'000'000));
}

// Uses the thin form of the track, which has no labels, so positionLabel() is null.
TEST_F(PlayerTrackTest, ALiveStreamShowsTheIndicatorAndNothingSeeks) {
    PlayerTrack bar(*scope, true, true);
    bar.resize(400, 4);
    bar.show();
    play({stationAudio(u"s"_s)});
    Q_EMIT engine->playingChanged(true);
    // 9 s while playing is below the limit of 10 s and gives the live bar; the change to 10 s
    // below must bring the slider back on the same widget.
    Q_EMIT engine->durationChanged(9s);
    settle();
    EXPECT_TRUE(bar.showsLiveIndicator());
    EXPECT_EQ(bar.positionLabel(), nullptr);
    Q_EMIT engine->durationChanged(10s);
    settle();
    EXPECT_FALSE(bar.showsLiveIndicator());

    // A position at the end: nothing to seek.
    Q_EMIT engine->positionChanged(10s);
    settle();
    engine->calls.clear();
    // With position and duration both at 10 s the slider stands at 0 of 1, so the click must not
    // reach the engine as a seek.
    QTest::mouseClick(bar.slider(), Qt::LeftButton, {}, QPoint(100, 2));
    settle();
    EXPECT_TRUE(engine->callsStartingWith(u"seek:"_s).isEmpty());
}

TEST_F(PlayerTrackTest, TheCompactTextWidensFromOneHour) {
    PlayerSimpleTrack simple(*scope);
    play({localAudio(u"a"_s)});
    // 3700 s is 1 h 1 min 40 s and needs the wide label, 48, while the position of 65 s keeps the
    // narrow one, 35. Each label follows its own time.
    Q_EMIT engine->durationChanged(3700s);
    Q_EMIT engine->positionChanged(65s);
    settle();
    EXPECT_EQ(simple.positionLabel()->text(), u"01:05"_s);
    EXPECT_EQ(simple.positionLabel()->width(), 35);
    EXPECT_EQ(simple.durationLabel()->text(), u"01:01:40"_s);
    EXPECT_EQ(simple.durationLabel()->width(), 48);
}

}  // namespace
