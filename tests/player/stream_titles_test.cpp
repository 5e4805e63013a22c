// The stream titles of radio stations: the watch over the engine's metadata, cleaning and
// checking each title, the history and the blocked words.
#include "platform/async.h"
#include "platform/completer.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/data/mpv_meta_data.h"
#include "player/fake_player_test.h"
#include "player/manager/blocked_icy_titles_manager.h"
#include "player/manager/mpv_metadata_history_manager.h"
#include "player/manager/mpv_metadata_manager.h"
#include "player/player_fakes.h"
#include "player/player_test_audios.h"
#include "player/service/stream_title_art.h"
#include "player/view/mpv_metadata_stream_title.h"
#include "settings/settings_test_util.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Cover-art answers the test releases one title at a time.
struct StreamArtAnswers {
    // Keyed by title. The index operator inserts a missing entry, so the lookup and the test reach
    // the same completer whichever asks first.
    QHash<QString, Completer<std::optional<QString>>> pending;
    // Read at the start of each lookup, so it must be set before the title is announced. While
    // false, a lookup answers at once that there is no art.
    bool hold = false;
};

// Both parameters are taken by value because a coroutine copies them into its frame. The shared
// pointer therefore keeps the answers alive while the lookup is suspended.
QCoro::Task<std::optional<QString>> streamArtLookup(std::shared_ptr<StreamArtAnswers> answers,
                                                    QString title) {
    if (!answers->hold) co_return std::nullopt;
    // The future is taken out of the hash before waiting. Another title may insert an entry
    // meanwhile and move the stored ones, which would leave a reference into the hash dangling.
    const Future<std::optional<QString>> answer = answers->pending[title].future();
    co_return co_await answer;
}

// "Jazz FM" becomes the slug "jazz-fm", which serves as both the end of the URL and the uuid, so
// stations with different slugs differ in both.
Audio streamStation(const QString& name) {
    QString slug = name.toLower();
    slug.replace(u' ', u'-');
    return Audio(AudioData{.url = u"http://radio.test/"_s + slug,
                           .audioType = AudioType::radio,
                           .title = name,
                           .uuid = slug});
}

// An empty description leaves the key out altogether. The default name differs from the names of
// the stations played, so a test can tell whether the stream's name or the station's own was used.
// Building the text through QJsonDocument escapes control characters, which keeps those rows valid
// JSON.
QString icyJson(const QString& title, const QString& description = {},
                const QString& name = u"Radio Example!"_s) {
    QJsonObject object{{u"icy-title"_s, title}, {u"icy-name"_s, name}, {u"icy-br"_s, u"128"_s}};
    if (!description.isEmpty()) object.insert(u"icy-description"_s, description);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Puts the title manager, history and blocked words on a fake engine and a clock moved by hand. A
// test emits metadata from the engine, lets the work settle, then compares the current title with
// the items shown and the reports sent. Those two lists grow until a test clears them.
class StreamTitlesTest : public FakePlayerTest {
protected:
    void SetUp() override {
        // The services are registered before the player starts, so they are in place when a
        // provider is first read.
        services.registerInstance<SettingsService>(settings.service);
        services.registerInstance<TitleReporter>(reporter);
        // Captures the shared answers rather than the fixture, so the stored function keeps alive
        // what it needs.
        auto lookUp = [answers = art](QString title) {
            return streamArtLookup(answers, std::move(title));
        };
        services.registerInstance(std::make_shared<StreamTitleArt>(StreamTitleArt{lookUp}));
        startPlayer(false);
        service->registerMediaControlsCallBacks(
            {.onMetadata = [this](const Audio& audio, const std::optional<QUrl>&) {
                items << audio;
            }});
    }
    void TearDown() override { stopPlayer(); }

    // The playing signal is emitted by hand after play returns, since the watch depends on both
    // the current item and the playing state.
    void playStation(const Audio& station = streamStation(u"Jazz FM"_s)) {
        awaitSync(service->play({station}, u"stations"_s));
        Q_EMIT engine->playingChanged(true);
    }
    // The first read creates the manager, which is why tests call this as a bare statement before
    // playing anything.
    MpvMetadataManager& titles() { return scope->read(mpvMetadataManagerProvider); }
    MpvMetadataHistoryManager& history() { return scope->read(mpvMetadataHistoryManagerProvider); }
    BlockedIcyTitlesManager& blocked() { return scope->read(blockedIcyTitlesManagerProvider); }
    // The marker tells a missing state apart from a title that is present but empty.
    QString currentTitle() {
        const auto& state = titles().state();
        return state ? state->icyTitle() : u"<none>"_s;
    }
    void announce(const QString& json) {
        Q_EMIT engine->metadataChanged(json);
        settle();
    }
    // A playing station with its watch on, and what start-up sent cleared.
    void watchingStation() {
        // The manager must exist before the station plays, and the clock must then reach the
        // switch delay before the engine is observed. Play also hands items to the callback, so
        // the lists are cleared last.
        titles();
        playStation();
        clock.advance(MpvMetadataManager::switchDelay);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(engine->observingMetadata);
        items.clear();
        reporter->reports.clear();
    }

    // Built before SetUp runs, so the clock is registered before the player starts.
    Registered<Clock> clockRegistration{clock};
    SettingsFixture settings;
    std::shared_ptr<FakeTitleReporter> reporter = std::make_shared<FakeTitleReporter>();
    std::shared_ptr<StreamArtAnswers> art = std::make_shared<StreamArtAnswers>();
    QList<Audio> items;
};

TEST(MpvMetaDataTest, ReadsWritesAndPrintsTheEightFields) {
    // Covers three kinds of input besides plain text: a null field and missing fields both read as
    // empty strings, and the unknown key x is dropped.
    const auto read = MpvMetaData::fromJson(
        uR"({"icy-title":"A - B","icy-name":"Radio","icy-br":"128","icy-pub":null,"x":"y"})"_s);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->icyTitle(), u"A - B"_s);
    EXPECT_EQ(read->icyPub(), u""_s);
    // Compared as exact text, so the order of the keys counts and empty fields must be written
    // too.
    EXPECT_EQ(
        read->toJson(),
        uR"({"icy-br":"128","icy-genre":"","icy-name":"Radio","icy-url":"","icy-audio-info":"","icy-pub":"","icy-description":"","icy-title":"A - B"})"_s);
    EXPECT_EQ(read->toString(),
              u"MpvMetaData(icyBr: 128, icyGenre: , icyName: Radio, icyUrl: , icyAudioInfo: , "
              u"icyPub: , icyDescription: , icyTitle: A - B)"_s);
    EXPECT_EQ(MpvMetaData::fromJson(read->toJson()), read);
    // The first argument is the station name and the second the title; nullopt keeps the old
    // value. Here Radio becomes Other while "A - B" stays.
    const MpvMetaData renamed = read->copyWith(u"Other"_s, std::nullopt);
    EXPECT_NE(renamed, *read);
    EXPECT_EQ(renamed.icyTitle(), read->icyTitle());
    // Equal values must hash alike, or a lookup in a QHash could miss an entry that is there.
    EXPECT_EQ(qHash(*read), qHash(*MpvMetaData::fromJson(read->toJson())));
    // Text that does not parse and valid JSON that is not an object both give no value.
    EXPECT_FALSE(MpvMetaData::fromJson(u"icy-title: no JSON {"_s).has_value());
    EXPECT_FALSE(MpvMetaData::fromJson(u"[\"icy-title\"]"_s).has_value());
}

// Each row is announced in turn on one playing station.
TEST_F(StreamTitlesTest, AnnouncedTitlesAreCleanedCheckedAndHandedOn) {
    // Rows that expect no change leave out the last three fields, which are then not read. The
    // scrobble text puts a bar between the two halves of the title. Without a separator the whole
    // text stands before the bar, as in "Morning Show|", although the item carries it as its title
    // and has no artist.
    struct Case {
        const char* what;
        QString json;
        QString accepted;  // the new current title; empty: nothing changes
        QString itemTitle, itemArtist, scrobble;
    };
    // The text is 70,004 characters long and otherwise well formed, so only its length can be the
    // reason to turn it down.
    const QString huge = u"A - "_s + QString(70'000, u'x');
    // The order of the rows matters: the second is a repeat only because the first was accepted
    // just before it. The description rows show a comparison that ignores case and punctuation, so
    // "Radio-Example" is found in "radioexample". A description of "?!" has nothing left to
    // compare and must not match every title. In the row on references, "&amp;lt;" has to stop at
    // "&lt;"; decoding twice would turn it into an angle bracket.
    const Case cases[] = {
        {"escaped HTML, trailing space", icyJson(u"Artist &amp; Band - Song "_s),
         u"Artist & Band - Song"_s, u"Song"_s, u"Artist & Band"_s, u"Artist & Band|Song"_s},
        {"the same title again", icyJson(u"Artist &amp; Band - Song"_s), {}},
        {"no separator",
         icyJson(u"Morning Show"_s),
         u"Morning Show"_s,
         u"Morning Show"_s,
         {},
         u"Morning Show|"_s},
        {"blocked word in capitals", icyJson(u"WERBUNG - gleich geht es weiter"_s), {}},
        {"contains the description",
         icyJson(u"radio example! - best hits"_s, u"Radio Example!"_s),
         {}},
        {"contains the description's letters",
         icyJson(u"Live from radioexample now"_s, u"Radio-Example"_s),
         {}},
        {"Cyrillic description", icyJson(u"Band - Track"_s, u"Радио"_s), u"Band - Track"_s,
         u"Track"_s, u"Band"_s, u"Band|Track"_s},
        {"punctuation-only description", icyJson(u"Duo - Tune"_s, u"?!"_s), u"Duo - Tune"_s,
         u"Tune"_s, u"Duo"_s, u"Duo|Tune"_s},
        {"control characters", icyJson(u"Solo\u0001Act - Piece\n"_s), u"Solo Act - Piece"_s,
         u"Piece"_s, u"Solo Act"_s, u"Solo Act|Piece"_s},
        // Angle brackets are text: references are decoded once, nothing is taken for markup.
        {"angle brackets", icyJson(u"C++ <templates> - Tom &amp; Jerry <b>live</b>"_s),
         u"C++ <templates> - Tom & Jerry <b>live</b>"_s, u"Tom & Jerry <b>live</b>"_s,
         u"C++ <templates>"_s, u"C++ <templates>|Tom & Jerry <b>live</b>"_s},
        {"references decoded once", icyJson(u"A &amp;lt; B - &lt;C&gt;"_s), u"A &lt; B - <C>"_s,
         u"<C>"_s, u"A &lt; B"_s, u"A &lt; B|<C>"_s},
        {"empty after cleaning", icyJson(u" &#32; \t"_s), {}},
        {"no JSON", u"icy-title: {broken"_s, {}},
        {"no icy-title", uR"({"icy-name":"Radio"})"_s, {}},
        {"huge", icyJson(huge), {}},
    };
    watchingStation();
    // Carries the last accepted title from row to row, since a rejected title must leave the
    // earlier one standing. It starts with the marker that currentTitle gives when there is no
    // state.
    QString current = u"<none>"_s;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        items.clear();
        reporter->reports.clear();
        announce(test.json);
        if (test.accepted.isEmpty()) {
            // A rejected title must stay out of all three places: the state, the items shown and
            // the reports.
            EXPECT_EQ(currentTitle(), current);
            EXPECT_TRUE(items.isEmpty());
            EXPECT_TRUE(reporter->reports.isEmpty());
            continue;
        }
        current = test.accepted;
        EXPECT_EQ(currentTitle(), test.accepted);
        EXPECT_EQ(titles().state()->icyName(), u"Jazz FM"_s);  // the station's own name
        // Asserted because calling first on an empty list is not allowed.
        ASSERT_FALSE(items.isEmpty());
        EXPECT_EQ(items.first().title().value_or(u""_s), test.itemTitle);
        EXPECT_EQ(items.first().artist().value_or(u""_s), test.itemArtist);
        EXPECT_EQ(items.first().audioType(), AudioType::radio);
        // Comparing the whole list also proves that the title was reported exactly once.
        EXPECT_EQ(reporter->reports, QStringList{test.scrobble});
    }
    // Seven rows were accepted, and the history holds each once in order of arrival. The repeated
    // and rejected titles left no entry.
    QStringList heard;
    for (const auto& entry : history().state()) heard << entry.first;
    EXPECT_EQ(heard,
              (QStringList{u"Artist & Band - Song"_s, u"Morning Show"_s, u"Band - Track"_s,
                           u"Duo - Tune"_s, u"Solo Act - Piece"_s,
                           u"C++ <templates> - Tom & Jerry <b>live</b>"_s, u"A &lt; B - <C>"_s}));
    EXPECT_EQ(player.colors->remoteImageUrl(), std::nullopt);  // no art, no station picture
}

TEST_F(StreamTitlesTest, TheWatchFollowsPlayingStationsOnly) {
    titles();
    // A local title or an episode never starts it.
    awaitSync(service->play({localAudio(u"song"_s)}, u"q"_s));
    Q_EMIT engine->playingChanged(true);
    clock.advance(1s);
    awaitSync(service->play({episodeAudio(u"episode"_s)}, u"q"_s));
    clock.advance(1s);
    EXPECT_TRUE(engine->metadataSwitches.isEmpty());

    // Counted from this change of item, the switch falls exactly on 300 ms: at 299 ms there is
    // none, and one more millisecond brings it.
    awaitSync(service->play({streamStation(u"Jazz FM"_s)}, u"q"_s));
    clock.advance(299ms);
    EXPECT_TRUE(engine->metadataSwitches.isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(engine->metadataSwitches, QList<bool>{true});

    // A quick pause and resume switches nothing; a long pause stops it once.
    Q_EMIT engine->playingChanged(false);
    // 200 ms is short of the delay, so the resume cancels the pending stop. The full second that
    // follows shows that neither a stop nor a second start was left waiting.
    clock.advance(200ms);
    Q_EMIT engine->playingChanged(true);
    clock.advance(1s);
    EXPECT_EQ(engine->metadataSwitches, QList<bool>{true});
    Q_EMIT engine->playingChanged(false);
    // This pause lasts the whole 300 ms and records false. The resume needs another 300 ms before
    // it records true.
    clock.advance(300ms);
    Q_EMIT engine->playingChanged(true);
    clock.advance(300ms);
    EXPECT_EQ(engine->metadataSwitches, (QList<bool>{true, false, true}));

    // A new station clears the title; a local title stops the watch at once.
    announce(icyJson(u"A - B"_s));
    EXPECT_EQ(currentTitle(), u"A - B"_s);
    // Going from one station to another clears the title without the clock moving. The watch
    // itself stays on, as the next list of switches shows no extra pair.
    awaitSync(service->play({streamStation(u"Rock"_s)}, u"q"_s));
    EXPECT_EQ(currentTitle(), u"<none>"_s);
    awaitSync(service->play({localAudio(u"song"_s)}, u"q"_s));
    // The last false is recorded before the clock moves, so leaving radio does not wait for the
    // delay.
    EXPECT_EQ(engine->metadataSwitches, (QList<bool>{true, false, true, false}));
    // Moving past the delay shows that no start was left pending from the station before.
    clock.advance(1s);
    EXPECT_FALSE(engine->observingMetadata);
}

TEST_F(StreamTitlesTest, DroppingTheManagerStopsTheWatchAtOnce) {
    titles();
    playStation();
    clock.advance(300ms);
    ASSERT_TRUE(engine->observingMetadata);
    // The clock does not move between this call and the check, so a delayed stop would fail here.
    // TearDown calls stopPlayer again, so it has to bear a second call.
    stopPlayer();
    EXPECT_FALSE(engine->observingMetadata);
}

TEST_F(StreamTitlesTest, ALateCoverArtAnswerForAnOlderTitleChangesNothing) {
    // Set before the first title, so that both lookups stay open and the test can answer them in
    // reverse order.
    art->hold = true;
    watchingStation();
    announce(icyJson(u"Old - Song"_s));
    announce(icyJson(u"New - Song"_s));
    art->pending[u"New - Song"_s].complete(u"https://art.test/new.jpg"_s);
    settle();
    ASSERT_EQ(player.colors->remoteImageUrl(), u"https://art.test/new.jpg"_s);
    // Copies what the newer title produced, so that anything the late answer adds shows up as a
    // difference.
    const QStringList reports = reporter->reports;
    const int itemCount = items.size();

    art->pending[u"Old - Song"_s].complete(u"https://art.test/old.jpg"_s);
    settle();
    EXPECT_EQ(player.colors->remoteImageUrl(), u"https://art.test/new.jpg"_s);
    EXPECT_EQ(reporter->reports, reports);
    // The older title is missing although it was announced first: a report waits for the cover-art
    // answer and is dropped if another title has taken over by then.
    EXPECT_EQ(reporter->reports, QStringList{u"New|Song"_s});
    EXPECT_EQ(items.size(), itemCount);
    EXPECT_EQ(items.last().imageUrl(), u"https://art.test/new.jpg"_s);
    EXPECT_EQ(currentTitle(), u"New - Song"_s);
}

TEST_F(StreamTitlesTest, WithoutCoverArtTheStationPictureIsUsed) {
    titles();
    // The spaces around the title are deliberate: the name is expected trimmed in the history
    // below.
    const Audio station(AudioData{.url = u"http://radio.test/s"_s,
                                  .audioType = AudioType::radio,
                                  .imageUrl = u"https://radio.test/logo.png"_s,
                                  .title = u"  Spaced Station "_s});
    playStation(station);
    clock.advance(300ms);
    // Clears any picture set when play began, so the value checked below can only come from the
    // announced title.
    player.colors->setRemoteImageUrl(std::nullopt);
    announce(icyJson(u"A - B"_s, {}, u"Stream name"_s));
    EXPECT_EQ(player.colors->remoteImageUrl(), u"https://radio.test/logo.png"_s);
    // The station's title wins over the "Stream name" sent with the metadata.
    EXPECT_EQ(history().getMetadata(u"A - B"_s)->icyName(), u"Spaced Station"_s);
}

TEST_F(StreamTitlesTest, HistoryFiltersByStationAndCopiesNewestFirst) {
    auto& h = history();
    const MpvMetaData base;
    // The station name passed to copyWith is what the filters below compare; the first argument of
    // add is the key.
    h.add(u"one"_s, base.copyWith(u"Jazz FM"_s, u"one"_s));
    h.add(u"two"_s, base.copyWith(u"Rock"_s, u"two"_s));
    h.add(u"three"_s, base.copyWith(u"Jaz"_s, u"three"_s));
    // Adding a known title changes neither its station nor its place, so "one" remains the oldest
    // entry and still belongs to Jazz FM.
    h.add(u"one"_s, base.copyWith(u"Rock"_s, u"one"_s));  // the first entry wins
    EXPECT_EQ(h.getMetadata(u"one"_s)->icyName(), u"Jazz FM"_s);
    // The filter "Jazz" finds the longer name "Jazz FM" and also the shorter "Jaz", but not
    // "Rock". Each title in the copied text ends with a line break.
    EXPECT_EQ(h.getHistoryList(u"Jazz"_s), u"three\none\n"_s);
    EXPECT_EQ(h.getHistoryList(std::nullopt), u"three\ntwo\none\n"_s);
    // Only "two" counts for Rock, because the second attempt to add "one" was ignored.
    EXPECT_EQ(h.filteredHistory(u"Rock"_s).size(), 1);
    h.remove(u"two"_s);
    EXPECT_EQ(h.getHistoryList(std::nullopt), u"three\none\n"_s);
}

TEST_F(StreamTitlesTest, BlockedWordsAreStoredAndBlockingATitleDropsItFromTheHistory) {
    // A missing setting starts with the six defaults and stores them.
    EXPECT_EQ(blocked().state(), BlockedIcyTitlesManager::defaultWords);
    EXPECT_EQ(blocked().state().size(), 6);
    // The defaults are there on the first read, but they are stored afterwards, so the settings
    // are checked only once that work has settled.
    settle();
    EXPECT_EQ(settings.service->getStringList(u"blockedIcyTitles"_s),
              BlockedIcyTitlesManager::defaultWords);

    history().add(u"Jingle - Station"_s, MpvMetaData());
    history().add(u"Artist - Song"_s, MpvMetaData());
    // Blocking reaches back into the history: the matching entry goes and the other stays.
    awaitSync(blocked().add(u"Jingle - Station"_s));
    ASSERT_EQ(history().state().size(), 1);
    EXPECT_EQ(history().state().first().first, u"Artist - Song"_s);
    awaitSync(blocked().add(u""_s));  // an empty word would block every title
    // Six defaults and the jingle make seven; the empty word was not added.
    EXPECT_EQ(blocked().state().size(), 7);
    // The result is the stored word in its own spelling, not the text tested. Case is ignored and
    // the word may be just a part of the title, here without the exclamation mark.
    EXPECT_EQ(blocked().blockingWord(u"jingle - station!"_s), u"Jingle - Station"_s);

    // Emptied, the list is stored empty and the next start begins with the defaults again.
    const QStringList words = blocked().state();
    // Loops over a copy, because each removal changes the manager's own list.
    for (const QString& word : words) awaitSync(blocked().remove(word));
    EXPECT_EQ(settings.service->getStringList(u"blockedIcyTitles"_s), QStringList());
    // Drops the manager, so the next read builds a new one from the stored settings as a fresh
    // start would.
    scope->invalidate(blockedIcyTitlesManagerProvider);
    EXPECT_EQ(blocked().state(), BlockedIcyTitlesManager::defaultWords);
}

TEST_F(StreamTitlesTest, TheBarsStreamTitleFollowsTheManager) {
    // Given a function rather than the scope itself, so the source can ask for the scope when it
    // needs it.
    MpvMetadataStreamTitle source([this] { return scope.get(); });
    // Without a title the source gives an empty string, unlike the marker used by currentTitle.
    EXPECT_EQ(source.icyTitle(), QString());
    int changes = 0;
    QObject::connect(&source, &StreamTitleSource::changed, [&] { ++changes; });
    watchingStation();
    announce(icyJson(u"Artist &amp; Band - Song"_s));
    // The counter has run since before the station started, so a count of one means that start-up
    // sent no change and the title sent exactly one.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(source.icyTitle(), u"Artist & Band - Song"_s);
}

}  // namespace
