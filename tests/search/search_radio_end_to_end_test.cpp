/*
 * Runs a station name search from typed text to pressed rows, with a loopback host answering in
 * place of the station directory. SetUp starts the host, builds the service on it, registers the
 * service, a play recorder and a page slot, and then opens a root scope with its own routing
 * manager. The test types a query, moves the clock, waits for the search manager's state and
 * presses rows. What a press did is read from the recorder, the router and the list of opened
 * uuids.
 */
#include "radio/radio_test_util.h"

#include "common/navigation/play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "common/view/controls/search_input.h"
#include "l10n/localization_scope.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/radio_search_result_model.h"
#include "search/view/search_page.h"
#include "search/view/search_page_input.h"
#include "search/view/search_page_slots.h"
#include "search/view/sliver_radio_search_results.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/wait.h"

namespace {

class RadioE2ePlayAnywhere : public PlayAnywherePort {
public:
    QStringList plays;
    // The type and the id are joined by a colon, so one string shows both: playing u1 as radio is
    // kept as "AudioPageType.radio:u1".
    void play(AudioPageType type, const QString& pageId) override {
        plays << toDebugText(type) + u':' + pageId;
    }
};

// The search page over the real radio service, whose directory is a loopback server.
class SearchRadioEndToEnd : public RadioTest {
protected:
    LocalizationScope l10n{QStringList{u"en"_s}};
    std::unique_ptr<StateScope> scope;
    std::shared_ptr<FakePageIdStore> store = std::make_shared<FakePageIdStore>(u"radio"_s);
    std::shared_ptr<RadioE2ePlayAnywhere> plays = std::make_shared<RadioE2ePlayAnywhere>();
    QStringList opened;
    std::unique_ptr<SearchPage> page;

    void SetUp() override {
        RadioTest::SetUp();
        serveHosts({u"de1.directory.test"_s});
        // Only a target that begins with the byname path for "rock" gets stations. Any other
        // request gets an empty JSON array, so a query sent elsewhere fails the test by its row
        // counts.
        host(0).setFallback([](const LoopbackRequest& r) {
            if (r.target.startsWith(u"/json/stations/byname/rock"_s)) {
                return LoopbackResponse::json(
                    radioStations({radioStation(u"u1"_s, u"rock,pop"_s), radioStation(u""_s),
                                   radioStation(u"u2"_s)}));
            }
            return LoopbackResponse::json("[]");
        });
        makeService();
        auto& registry = ServiceRegistry::instance();
        // This aliasing pointer has an empty owner: it points at the service but counts no
        // reference, so the registry never deletes it. The fixture's `service` stays the owner and
        // has to live as long as anyone uses the registered pointer.
        registry.registerInstance(
            std::shared_ptr<RadioService>(std::shared_ptr<RadioService>(), service.get()));
        registry.registerInstance<PlayAnywherePort>(plays);
        auto slots = std::make_shared<SearchPageSlots>();
        slots->stationPage = [this](const QString& uuid) -> QWidget* {
            opened << uuid;
            return new QLabel(uuid);
        };
        registry.registerInstance(slots);
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
        StateScope::setRoot(scope.get());
        // The override has to be in place before the first read of this provider a few lines
        // below, or that read would not get the manager built on the fake store and the label
        // router.
        scope->overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(store, &labelRouter);
        });
        scope->read(routingManagerProvider).router();
    }

    void TearDown() override {
        // The page was built on the scope, so it goes first. The root pointer is cleared before
        // the scope it points at is destroyed.
        page.reset();
        StateScope::setRoot(nullptr);
        scope.reset();
        RadioTest::TearDown();
    }
};

TEST_F(SearchRadioEndToEnd, NameSearchListsStationsThatPlayAndOpen) {
    auto& manager = scope->read(searchManagerProvider);
    manager.setAudioType(AudioType::radio);
    page = std::make_unique<SearchPage>(*scope);
    page->resize(1000, 700);
    page->show();
    SearchInput* field = page->input()->textField();
    ASSERT_TRUE(field);
    field->setText(u"rock"_s);
    // In Qt, setText on a line edit does not emit textEdited, which is kept for edits by the user,
    // so the signal is sent by hand.
    Q_EMIT field->textEdited(u"rock"_s);
    clock.advance(500ms);
    ASSERT_TRUE(waitUntil([&] { return !manager.state().isLoading; }, std::chrono::seconds(10)));
    ASSERT_FALSE(manager.state().error);
    ASSERT_TRUE(manager.state().radioSearchResult);
    // The manager keeps all three stations, also the one with an empty uuid. The model leaves that
    // one out, so row 0 is u1 and row 1 is u2.
    EXPECT_EQ(manager.state().radioSearchResult->size(), 3);
    auto* results = page->radioResults();
    ASSERT_TRUE(results);
    ASSERT_EQ(results->resultModel()->rowCount(), 2);  // only stations with a uuid

    results->pressTile(0);
    EXPECT_EQ(plays->plays, QStringList{u"AudioPageType.radio:u1"_s});
    results->pressTitle(1);
    auto& routing = scope->read(routingManagerProvider);
    EXPECT_EQ(routing.currentRouteName(), u"u2"_s);
    const Route* top = routing.router().shell().routeAt(routing.router().shell().depth() - 1);
    ASSERT_TRUE(top && top->build);
    // Building the route runs the slot from SetUp, which notes the uuid in `opened`. The label it
    // returns has no parent, so the test deletes it.
    delete top->build();
    EXPECT_EQ(opened, QStringList{u"u2"_s});
}

}  // namespace
