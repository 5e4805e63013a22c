/*
 * Builds what the page tests share and records where the page sends the user. SetUp swaps in a
 * label router, registers recording fakes in the process-wide registry and watches the manager; a
 * test may then set fields through manager() and call openPage(), in that order when the page
 * should start from those fields. Opened pages are noted in opened and plays in plays->plays, so a
 * test can compare strings instead of inspecting widgets or audio. TearDown drops the page before
 * the things it was built on.
 */
#pragma once

// The search page over fake sources, on a router of labels, with its manager watched.
#include "search_test_support.h"

#include "common/data/preference_keys.h"
#include "common/navigation/play_anywhere_port.h"
#include "common/navigation/routing_manager.h"
#include "common/navigation/search_port.h"
#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/build_context_x.h"
#include "common/view/cards/common_control_panel.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/controls/search_input.h"
#include "common/view/dialogs/toast.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/tiles/tile_list_environment.h"
#include "l10n/app_localizations.h"
#include "search/data/search_timeout_exception.h"
#include "search/view/audio_type_filter_switcher.h"
#include "search/view/country_auto_complete_with_suffix.h"
#include "search/view/location_filter.h"
#include "search/view/podcast_search_input_prefix.h"
#include "search/view/podcast_search_result_model.h"
#include "search/view/radio_search_result_model.h"
#include "search/view/radio_search_result_tile.h"
#include "search/view/search_page.h"
#include "search/view/search_page_input.h"
#include "search/view/search_page_slots.h"
#include "search/view/search_paging.h"
#include "search/view/search_type_filter_bar.h"
#include "search/view/sliver_local_search_result.h"
#include "search/view/sliver_podcast_filter_bar.h"
#include "search/view/sliver_podcast_search_results.h"
#include "search/view/sliver_radio_search_results.h"
#include "search/view/tag_auto_complete_with_suffix.h"
#include "support/fake_page_id_store.h"
#include "support/label_router.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest/QTest>

class RecordingPlayAnywhere : public PlayAnywherePort {
public:
    QStringList plays;
    void play(AudioPageType type, const QString& pageId) override {
        plays << toDebugText(type) + u':' + pageId;
    }
};

inline PodcastItem searchPodcastItem(const QString& feed, const QString& name) {
    PodcastItem item;
    // An empty feed leaves feedUrl unset, which makes an item without a feed.
    if (!feed.isEmpty()) item.feedUrl = feed;
    item.collectionName = name;
    item.primaryGenreName = u"Music"_s;
    return item;
}

inline PodcastSearchResult searchPodcasts(int count) {
    PodcastSearchResult r;
    r.successful = true;
    for (int i = 0; i < count; ++i)
        r.items << searchPodcastItem(u"http://feed.test/"_s + QString::number(i), u"P"_s);
    return r;
}

inline QList<Audio> searchPageStations(int count) {
    QList<Audio> list;
    for (int i = 0; i < count; ++i) list << searchStation(u"u"_s + QString::number(i));
    return list;
}

class SearchPageTest : public SearchFixture {
protected:
    std::shared_ptr<FakePageIdStore> store = std::make_shared<FakePageIdStore>(u"radio"_s);
    std::shared_ptr<RecordingPlayAnywhere> plays = std::make_shared<RecordingPlayAnywhere>();
    QStringList opened;
    Watch<SearchManager> watch;
    std::unique_ptr<SearchPage> page;

    void SetUp() override {
        SearchFixture::SetUp();
        // Comes before the read below, which creates the routing manager from this override.
        scope->overrideWith(routingManagerProvider, [this] {
            return std::make_unique<RoutingManager>(store, &labelRouter);
        });
        scope->read(routingManagerProvider).router();
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance<PlayAnywherePort>(plays);
        auto slots = std::make_shared<SearchPageSlots>();
        // Called when a podcast page is built. It notes the feed and the genre, or "none" without
        // one, as in "podcast:feed|none", and gives back a new label that the caller then owns.
        slots->podcastPage = [this](const QString& feed,
                                    const std::optional<QString>& genre) -> QWidget* {
            opened << u"podcast:"_s + feed + u'|' + genre.value_or(u"none"_s);
            return new QLabel(feed);
        };
        slots->stationPage = [this](const QString& uuid) -> QWidget* {
            opened << u"station:"_s + uuid;
            return new QLabel(uuid);
        };
        registry.registerInstance(slots);
        // Held through the whole test, so the fields set before openPage() belong to the manager
        // the page finds in the same scope.
        watch = scope->watch(searchManagerProvider);
    }

    void TearDown() override {
        // The page was built on the scope and uses the manager, so it goes first, then the watch,
        // and only then the base fixture's parts.
        page.reset();
        watch.reset();
        SearchFixture::TearDown();
    }

    SearchManager& manager() { return watch.manager(); }
    const SearchState& state() { return watch.state(); }

    void openPage(int width = 1000) {
        page = std::make_unique<SearchPage>(*scope);
        page->resize(width, 700);
        page->show();
        // Lets the search that the page starts on opening reach the fakes, so a test can answer it
        // right away.
        settle();
    }

    // Builds the page on top of the shell navigator, as the shell would.
    QString topRouteName() {
        auto& routing = scope->read(routingManagerProvider);
        const int depth = routing.router().shell().depth();
        const Route* top = routing.router().shell().routeAt(depth - 1);
        // The widget is built only for what building does, such as a slot adding its entry to
        // opened, and is deleted at once since nothing else takes it. A route without a builder is
        // passed over.
        if (top && top->build) delete top->build();
        return routing.currentRouteName();
    }
};
