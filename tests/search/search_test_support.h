/*
 * Gives search tests sources they can hold back, and a fixture that builds settings, registry and
 * scope around them. A search is logged in `calls` and then suspends on a new completer in the
 * list of its kind, so a test can look at the loading state and choose the order in which answers
 * arrive. Title and genre lookups answer at once from plain fields. SetUp registers the settings
 * and the sources before it opens the scope, and TearDown starts with the scope and ends with the
 * registry.
 */
#pragma once

#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/completer.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/service/search_sources.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/registered.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Sources whose answers wait until the test releases them, in call order.
class FakeSearchSources : public SearchSources {
public:
    // One record serves all three kinds, and a field that a kind does not take keeps its default.
    // A library call has limit 0, and a radio call leaves `query` empty because its text is in
    // `name`.
    struct Call {
        QString kind;  // "library", "podcast" or "radio"
        int limit = 0;
        std::optional<QString> query, name, country, tag, language;
        PodcastGenre genre = PodcastGenre::all;
    };
    QList<Call> calls;
    // Each of these lists runs parallel to the calls of its own kind, not to `calls`. After a
    // library, a radio and another library call, `calls` has three entries but `library` has two,
    // so the last answer is library[1].
    QList<Completer<LocalSearchResult>> library;
    QList<Completer<PodcastSearchResult>> podcasts;
    QList<Completer<QList<Audio>>> stations;
    QList<PodcastGenre> genres{PodcastGenre::all, PodcastGenre::music, PodcastGenre::news};

    QCoro::Task<LocalSearchResult> searchLibrary(QString query) override {
        Call call;
        call.kind = u"library"_s;
        call.query = query;
        calls << call;
        Completer<LocalSearchResult> answer;
        // The completer is filed before the await, so a test finds it as soon as the call is
        // suspended. The caller gets no further until the test completes it.
        library << answer;
        co_return co_await answer.future();
    }
    // The titles findTitles knows, by id.
    QHash<qint64, Audio> titles;
    QCoro::Task<QList<std::optional<Audio>>> findTitles(QList<qint64> ids) override {
        // The result has one slot for each id, in the order asked, with nullopt for an unknown
        // one. If only 7 is in `titles`, the ids 8, 7 give nullopt and then the title.
        QList<std::optional<Audio>> found;
        for (qint64 id : ids)
            found << (titles.contains(id) ? std::optional<Audio>(titles.value(id)) : std::nullopt);
        co_return found;
    }
    QCoro::Task<PodcastSearchResult> searchPodcasts(std::optional<QString> country,
                                                    std::optional<QString> language, int limit,
                                                    PodcastGenre genre,
                                                    std::optional<QString> query) override {
        Call call;
        call.kind = u"podcast"_s;
        call.country = country;
        call.language = language;
        call.limit = limit;
        call.genre = genre;
        call.query = query;
        calls << call;
        Completer<PodcastSearchResult> answer;
        podcasts << answer;
        co_return co_await answer.future();
    }
    QCoro::Task<QList<Audio>> searchStations(int limit, std::optional<QString> name,
                                             std::optional<QString> country,
                                             std::optional<QString> tag,
                                             std::optional<QString> language) override {
        Call call;
        call.kind = u"radio"_s;
        call.limit = limit;
        call.name = name;
        call.country = country;
        call.tag = tag;
        call.language = language;
        calls << call;
        Completer<QList<Audio>> answer;
        stations << answer;
        co_return co_await answer.future();
    }
    QCoro::Task<QList<PodcastGenre>> loadPodcastGenres() override { co_return genres; }
};

inline Audio searchStation(const QString& uuid, const QString& title = {}) {
    AudioData data;
    data.url = u"http://stream.test/"_s + uuid;
    data.audioType = AudioType::radio;
    data.title = title.isEmpty() ? u"Station "_s + uuid : title;
    // An empty uuid leaves the field at its default, which gives tests a station without one. Its
    // url is then the bare prefix.
    if (!uuid.isEmpty()) data.uuid = uuid;
    return Audio(data);
}

// A scope of its own as the root, the manual clock, settings in a temporary folder and the
// fake sources, all in the registry. The scope's registry is the process's, where the page's
// other views look too, unless a fixture points `services` at its own before SetUp.
class SearchFixture : public ::testing::Test {
protected:
    ManualClock clock;  // outlives every timer below
    // Declared after the clock it refers to, so it is destroyed before it. It is also in place
    // before SetUp runs any service code.
    Registered<Clock> clockRegistration{clock};
    LocalizationScope l10n{QStringList{u"en"_s}};
    QTemporaryDir dir;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<FakeSearchSources> sources = std::make_shared<FakeSearchSources>();
    ServiceRegistry ownServices;
    ServiceRegistry* services = &ServiceRegistry::instance();
    std::unique_ptr<StateScope> scope;

    void SetUp() override {
        // The folder is new for each test, so the file does not exist yet and no test sees
        // another's preferences.
        auto store = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        services->registerInstance(settings);
        // The template argument files the fake under the interface, not under its own type.
        services->registerInstance<SearchSources>(sources);
        scope = std::make_unique<StateScope>(*services, std::vector<StateObserver*>{});
        StateScope::setRoot(scope.get());
    }

    void TearDown() override {
        StateScope::setRoot(nullptr);
        scope.reset();
        // The scope is gone by now but the registry is still filled, so work left in the queue
        // runs before the services are taken away.
        settle();
        // This resets the process's registry even if `services` points at `ownServices`, which
        // goes with the fixture.
        ServiceRegistry::instance().reset();
    }

    // Waits for the asynchronous write to end, so the next line of a test already sees the value.
    void set(const QString& key, const QVariant& value) {
        awaitSync(settings->setValue(key, value));
    }
};
