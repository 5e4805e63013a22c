/*
 * Builds the surroundings that the radio widgets need and records what they do to them.
 * RadioViewTest registers settings, search recorder and player as global services, makes its scope
 * the root and replaces routing, so that a widget can be built from `*scope` alone. A test
 * prepares data with answer() and star(), hands a new widget to show(), and then reads
 * `search->calls` and `pageIds->writes` to see what a click led to.
 */
#pragma once

#include "radio/radio_scope_test_util.h"

#include "common/navigation/routing_manager.h"
#include "l10n/localization_scope.h"
#include "local_audio/view/scope_tile_list_environment.h"
#include "platform/state/state_scope.h"
#include "player/fake_player_engine.h"
#include "player/player_fakes.h"
#include "player/player_parts.h"
#include "radio/manager/radio_star_station_manager.h"
#include "settings/settings_test_util.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/recording_search_port_base.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

// Every call the pages make on the search, as text, in order.
class RecordingSearchPort : public RecordingSearchPortBase {
public:
    QStringList calls;
    // Setting this directly puts the search into a starting state without leaving a trace in
    // `calls`.
    AudioType type = AudioType::local;
    QList<Audio> nameResults;

    AudioType audioType() const override { return type; }
    // Finishes without suspending and gives the prepared list, which is empty, not missing, unless
    // a test fills it.
    QCoro::Task<std::optional<QList<Audio>>> radioNameSearch(QString name) override {
        calls << u"radioNameSearch(%1)"_s.arg(name);
        co_return nameResults;
    }

    void setAudioType(AudioType audioType) override {
        // Keeps the type as the real search would, so a later audioType() sees the effect of an
        // earlier call.
        type = audioType;
        calls << u"setAudioType(%1)"_s.arg(audioTypeName(audioType));
    }
    void setSearchType(SearchType searchType) override {
        calls << u"setSearchType(%1)"_s.arg(searchTypeName(searchType));
    }
    void setSearchQuery(const std::optional<QString>& query) override {
        // A missing query reads "null" and an empty one leaves the brackets empty, so that tests
        // can tell them apart.
        calls << u"setSearchQuery(%1)"_s.arg(query.value_or(u"null"_s));
    }
    void setTag(const std::optional<RadioTagRecord>& tag) override {
        calls << (tag ? u"setTag(%1,%2)"_s.arg(tag->name).arg(tag->stationCount)
                      : u"setTag(null)"_s);
    }
    void setPodcastGenre(PodcastGenre) override { calls << u"setPodcastGenre"_s; }
    void setLanguage(const std::optional<SimpleLanguage>&) override { calls << u"setLanguage"_s; }
    void setCountry(std::optional<DirectoryCountry>) override { calls << u"setCountry"_s; }
    void searched(SearchChange::Run run) override {
        calls << u"search(%1)"_s.arg(run == SearchChange::Run::afresh ? u"clear"_s : u"keep"_s);
    }

    static QString audioTypeName(AudioType t) {
        switch (t) {
            case AudioType::local:
                return u"local"_s;
            case AudioType::radio:
                return u"radio"_s;
            case AudioType::podcast:
                return u"podcast"_s;
        }
        // Reached only for a value outside the enum; the switch has no default.
        return {};
    }
    static QString searchTypeName(SearchType t) {
        if (t == SearchType::radioName) return u"radioName"_s;
        if (t == SearchType::radioTag) return u"radioTag"_s;
        return u"other"_s;
    }
};

// The directory on loopback servers, the player on a fake engine, the settings in a
// temporary file, the recording search and routing over label pages; the scope is the root.
class RadioViewTest : public RadioScopeTest {
protected:
    LocalizationScope l10n{QStringList{u"en"_s}};
    SettingsFixture settings;
    std::shared_ptr<FakePlayerEngine> engine = std::make_shared<FakePlayerEngine>();
    PlayerParts player;
    std::shared_ptr<RecordingSearchPort> search = std::make_shared<RecordingSearchPort>();
    std::shared_ptr<FakePageIdStore> pageIds = std::make_shared<FakePageIdStore>(u"radio"_s);
    RoutingManager* routing = nullptr;
    std::unique_ptr<QWidget> window;

    void SetUp() override {
        RadioScopeTest::SetUp();
        serveHosts({u"de1.directory.test"_s});
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance<SettingsService>(settings.service);
        registry.registerInstance<SearchPort>(search);
        start();
        player = PlayerParts::make(engine, std::make_shared<FakePlayerDao>(), &clock);
        awaitSync(player.service->init());
        player.registerAll();
        StateScope::setRoot(scope.get());
        // Has to come before the read below, which creates the manager; from then on it writes its
        // page ids to the fake store.
        scope->overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(pageIds, &labelRouter);
        });
        routing = &scope->read(routingManagerProvider);
        routing->router();
        registry.registerInstance<TileListEnvironment>(
            std::make_shared<ScopeTileListEnvironment>(*scope));
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
    }

    void TearDown() override {
        // The widgets hold references to the scope, so they go first. settle() then lets leftover
        // work run while the scope and root are still in place.
        window.reset();
        settle();
        StateScope::setRoot(nullptr);
        RadioScopeTest::TearDown();
    }

    template <typename W>
    W* show(W* view) {
        // The window takes ownership, and TearDown deletes the view with it. A child added to a
        // window that is already visible stays hidden until its own show(), hence both calls.
        view->setParent(window.get());
        view->resize(window->size());
        window->show();
        view->show();
        QCoreApplication::processEvents();
        return view;
    }

    // The directory answers every request with `stations`.
    void answer(const QList<QJsonObject>& stations) {
        // The reply body is built once and captured by value, so it does not depend on the
        // caller's list. A later call replaces the handler.
        host(0).setFallback([body = radioStations(stations)](const LoopbackRequest&) {
            return LoopbackResponse::json(body);
        });
    }

    void star(const Audio& station) {
        // Toggles, so starring the same station twice would remove it again.
        awaitSync(scope->read(radioStarStationManagerProvider).toggleStarredStation(station));
    }

    // The name of the detail page on top, or "".
    QString detailPage() {
        const Route* top = routing->router().shell().top();
        return top && top->isDetail() ? top->name : QString();
    }
};
