/*
 * Runs a PlayerStateStore against a fake DAO and checks it from three sides: what its getters
 * return, what lands in the DAO, and which events and messages a PlayerChangeRecorder collects.
 * The tests load positions first, since the store knows none until then, and later steps build on
 * the state left by earlier ones.
 */
#include "player/service/player_state_store.h"
#include "platform/async.h"
#include "player/player_change_recorder.h"
#include "player/player_fakes.h"
#include "player/player_test_audios.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class PlayerStateStoreTest : public ::testing::Test {
protected:
    // Declaration order matters: the store is built from the DAO and the recorder from the store.
    std::shared_ptr<FakePlayerDao> dao = std::make_shared<FakePlayerDao>();
    PlayerStateStore store{dao};
    PlayerChangeRecorder recorder{store};
    const Audio e1 = episodeAudio(u"e1"_s), e2 = episodeAudio(u"e2"_s, std::nullopt);

    void SetUp() override {
        // Positions are stored in milliseconds: 0 stands for an episode not yet started and is not
        // reported, while 7000 reads back as 7 s.
        dao->episodes.insert(*e1.url(), {0, {}});
        dao->episodes.insert(*e2.url(), {7000, {}});
    }
};

TEST_F(PlayerStateStoreTest, MarkingPlayedNeedsAUrlAndADuration) {
    awaitSync(store.loadLastPositions());
    EXPECT_EQ(store.lastPosition(e2.url()), Duration(7s));
    EXPECT_FALSE(store.lastPosition(e1.url()).has_value());  // never started
    EXPECT_FALSE(store.lastPosition(std::nullopt).has_value());
    EXPECT_TRUE(recorder.events.isEmpty());  // loading is no change

    // None left to mark publishes nothing.
    awaitSync(store.toggleAudiosProgress({e2, Audio(AudioData{.title = u"x"_s})}, true));
    // e2 has an address but no duration, and the other audio has neither, so both are skipped.
    EXPECT_TRUE(recorder.events.isEmpty());
    // e1 goes to its full length, 60000 ms. e2 is skipped again but keeps its 7 s, hence the event
    // with a count of 2.
    awaitSync(store.toggleAudiosProgress({e1, e2}, true));
    EXPECT_EQ(store.lastPosition(e1.url()), Duration(60s));
    EXPECT_EQ(dao->episodes.value(*e1.url()).first, 60000);
    awaitSync(store.toggleAudiosProgress({e1}, false));
    EXPECT_FALSE(store.lastPosition(e1.url()).has_value());
    awaitSync(store.clearAllLastPositions());
    EXPECT_TRUE(store.lastPositions().isEmpty());
    EXPECT_EQ(recorder.events,
              (QStringList{u"LastPositions(2)"_s, u"LastPositions(1)"_s, u"LastPositions(0)"_s}));
}

TEST_F(PlayerStateStoreTest, StorageFailuresBecomeMessagesAndKeepTheKnownPositions) {
    awaitSync(store.loadLastPositions());
    dao->fail = true;
    awaitSync(store.addLastPosition(*e1.url(), 5s));
    awaitSync(store.wipeState());
    awaitSync(store.saveState(SavedPlayerState{.volume = 50}));  // logged only
    // The one position left is that of e2: the failed save did not add e1, and the failed wipe
    // removed nothing.
    EXPECT_EQ(store.lastPositions().size(), 1);
    // Unlike the calls above, this one passes the storage error on to its caller.
    EXPECT_THROW(awaitSync(store.toggleAudiosProgress({e2}, false)), std::runtime_error);
    EXPECT_EQ(store.lastPosition(e2.url()), Duration(7s));
    awaitSync(store.loadLastPositions());
    // A failed load leaves no positions at all, and reports this as a message without a change
    // event.
    EXPECT_TRUE(store.lastPositions().isEmpty());
    EXPECT_EQ(recorder.messages,
              (QStringList{u"error:Error while saving last position for "_s + *e1.url(),
                           u"error:Error while wiping player state."_s,
                           u"error:Error while loading last positions."_s}));
    EXPECT_TRUE(recorder.events.isEmpty());
}

TEST_F(PlayerStateStoreTest, ASavedStateReadsBackAndUnreadableTextsAreDropped) {
    const Audio audio = localAudio(u"a"_s);
    awaitSync(store.saveState(SavedPlayerState{
        .audio = audio, .position = 61500ms, .duration = 3min, .volume = 40, .rate = 1.5}));
    SavedPlayerState read = awaitSync(store.loadState());
    EXPECT_EQ(read.audio, audio);
    EXPECT_EQ(read.position, Duration(61500ms));
    EXPECT_EQ(read.duration, Duration(3min));
    EXPECT_EQ(read.volume, 40);
    EXPECT_EQ(read.rate, 1.5);

    // An unreadable rate reads as normal speed; an unreadable volume as none; a broken
    // position keeps what was read before it.
    dao->row->rate = u"fast"_s;
    dao->row->volume = u"loud"_s;
    dao->row->position = u"1:xx"_s;
    read = awaitSync(store.loadState());
    EXPECT_EQ(read.rate, 1.0);
    EXPECT_FALSE(read.volume.has_value());
    EXPECT_EQ(read.audio, audio);
    EXPECT_EQ(read.duration, Duration(3min));
    EXPECT_FALSE(read.position.has_value());

    awaitSync(store.wipeState());
    read = awaitSync(store.loadState());
    // After a wipe the rate is absent, whereas an unreadable one reads as 1.0.
    EXPECT_FALSE(read.audio || read.position || read.duration || read.volume || read.rate);
}

}  // namespace
