/*
 * Runs the radio managers in a state scope, with the resolver and the directory servers played by
 * loopback servers. Tests that need a network state set it with offline() or serveHosts(), call
 * start(), and read the managers through the scope. radioManagerProvider holds the connection, and
 * the station and station name managers fail when it fails. Directory data comes from the host the
 * connection chose, while starred stations come from the database and can be read without one.
 */
#include "radio_scope_test_util.h"

#include "common/view/build_context_x.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "l10n/localization_scope.h"
#include "platform/state/state_scope.h"
#include "radio/data/load_tags_failed_exception.h"
#include "radio/data/look_up_radio_browser_hosts_exception.h"
#include "radio/data/radio_type_exception.h"
#include "radio/manager/click_station_manager.h"
#include "radio/manager/radio_collection_view_manager.h"
#include "radio/manager/radio_load_tags_manager.h"
#include "radio/manager/radio_manager.h"
#include "radio/manager/similar_station_manager.h"
#include "radio/manager/station_manager.h"
#include "radio/manager/station_name_manager.h"
#include "radio/view/radio_connect_mixin.h"
#include "support/wait.h"

#include <QPushButton>

namespace {

// The managers need nothing of the process's registry: the scope's is the test's own.
class RadioManagers : public RadioScopeTest {
protected:
    RadioManagers() { services = &ownServices; }

    LocalizationScope english{QStringList{u"en"_s}};

    // Gives two entries for a toast: its text, then its button's text or "-" when it has none. One
    // list comparison thus checks the number of toasts, their order and their buttons.
    static QStringList toastTexts(QWidget* page) {
        QStringList texts;
        for (Toast* t : BuildContextX::toasts(page)) {
            auto* label = t->content()->findChild<QLabel*>();
            // findChild looks at descendants alone, so content that is itself the label needs the
            // cast.
            if (!label) label = qobject_cast<QLabel*>(t->content());
            texts.append(label ? label->text() : QString());
            texts.append(t->actionButton() ? t->actionButton()->text() : u"-"_s);
        }
        return texts;
    }
};

TEST_F(RadioManagers, OfflineToastsNoServerAndTryReconnectRecovers) {
    offline();
    start();
    const QString uuid = u"s1"_s;
    QWidget page;
    page.resize(600, 400);
    page.show();
    // Registered before the connection's failure is awaited, so the page is there to show it as a
    // toast.
    RadioConnectMixin::registerRadioConnectHandler(&page, *scope);
    auto station = scope->watch(stationManagerProvider(uuid));
    auto name = scope->watch(stationNameManagerProvider(uuid));

    const auto error = failure(radioManagerProvider);
    EXPECT_EQ(ObjectX::localizedErrorMessage(error),
              AppLocalizations::of().lookUpRadioBrowserHostsFailed());
    settle();
    EXPECT_EQ(toastTexts(&page), (QStringList{u"No radio server found"_s, u"Try reconnect"_s}));
    // A failed connection fails every manager of directory data, the stored name included.
    EXPECT_TRUE(station->state().hasError());
    EXPECT_TRUE(name->state().hasError());

    serveHosts({u"de1.directory.test"_s});
    host(0).on("GET", u"/json/stations/byuuid?uuids=s1"_s,
               LoopbackResponse::json(radioStations({radioStation(uuid)})));
    // The directory has to answer before this click, because the click starts the reconnect at
    // once: the state is already loading when it returns.
    BuildContextX::toasts(&page).front()->actionButton()->click();
    EXPECT_TRUE(scope->read(radioManagerProvider).state().isLoading());

    EXPECT_EQ(settled(radioManagerProvider), u"de1.directory.test"_s);
    settle();
    EXPECT_EQ(toastTexts(&page), (QStringList{u"Connected to: de1.directory.test"_s, u"-"_s}));
    // The reconnect rebuilt the derived managers.
    const auto found = settled(stationManagerProvider(uuid));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->uuid(), uuid);
    EXPECT_EQ(settled(stationNameManagerProvider(uuid)), std::nullopt);  // not starred
}

TEST_F(RadioManagers, APageOpenedWhenConnectedStaysQuietAndReconnectKeepsTheHost) {
    // Two hosts, so a reconnect that chose anew could end at the other one, and a repeated lookup
    // would raise the request count.
    serveHosts({u"de1.directory.test"_s, u"nl1.directory.test"_s});
    start();
    const QString host = settled(radioManagerProvider);
    const int lookups = resolver->requestCount();

    QWidget page;
    page.resize(600, 400);
    page.show();
    // Registered after the connection stands: the existing state is not announced, and the toast
    // below comes from the later reconnect.
    RadioConnectMixin::registerRadioConnectHandler(&page, *scope);
    settle();
    EXPECT_TRUE(BuildContextX::toasts(&page).isEmpty());

    radioSync(scope->read(radioManagerProvider).reconnect());
    settle();
    EXPECT_EQ(toastTexts(&page), (QStringList{u"Connected to: "_s + host, u"-"_s}));
    EXPECT_EQ(resolver->requestCount(), lookups);
}

TEST_F(RadioManagers, AStarredStationAnswersOfflineWhileItsStationManagerFails) {
    offline();
    start();
    radioSync(dao->insertStarredStation(radioAudio(u"fav"_s, u"jazz"_s)));

    const auto stored = radioSync(scope->read(radioManagerProvider).getAudioByUUID(u"fav"_s));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title(), u"Station fav"_s);
    // The same uuid is in the table, yet this manager fails with the connection, where
    // getAudioByUUID above was content with the stored row.
    EXPECT_TRUE(failure(stationManagerProvider(u"fav"_s)));
    // Unknown ones wait for the connection and fail with its error.
    EXPECT_FALSE(radioFailure<LookUpRadioBrowserHostsException>(
                     scope->read(radioManagerProvider).getAudioByUUID(u"other"_s))
                     .isEmpty());
    EXPECT_EQ(directoryRequests(), 0);
}

TEST_F(RadioManagers, ADeadDirectoryServerEndsInErrorStates) {
    // The name is in both lists: it resolves, so the connection succeeds and gives a host, but
    // requests to that host fail.
    serveHosts({u"de1.directory.test"_s}, {u"de1.directory.test"_s});
    start();

    EXPECT_EQ(settled(radioManagerProvider), u"de1.directory.test"_s);
    // The station manager passes the network error on as it is; the tag manager ends in
    // LoadTagsFailedException instead.
    const auto station = failure(stationManagerProvider(u"s1"_s));
    EXPECT_THROW(std::rethrow_exception(station), RadioNetworkException);
    const auto tags = failure(radioLoadTagsManagerProvider);
    EXPECT_THROW(std::rethrow_exception(tags), LoadTagsFailedException);
}

TEST_F(RadioManagers, SimilarStationIsLoadingWhileItSearchesAndNeverThrows) {
    serveHosts({u"de1.directory.test"_s});
    start();
    host(0).setFallback([](const LoopbackRequest&) {
        return LoopbackResponse::json(radioStations({radioStation(u"other"_s, u"rock"_s)}));
    });
    auto similar = scope->watch(similarStationManagerProvider);
    EXPECT_EQ(settled(similarStationManagerProvider), std::nullopt);  // none at first

    auto search = startFuture(similar->findSimilarStation(radioAudio(u"self"_s, u"rock"_s)));
    // Read before the await: starting the search sets the state to loading at once.
    EXPECT_TRUE(similar.state().isLoading());
    const auto found = radioSync(radioAwait(search));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->uuid(), u"other"_s);
    EXPECT_EQ(similar.state().valueOrNull()->value().uuid(), u"other"_s);

    // A type error of the server: none returned, the error kept in the state.
    host(0).setFallback([](const LoopbackRequest&) {
        // bitrate is text where a number belongs, so reading the station fails although the JSON
        // is well-formed.
        return LoopbackResponse::json(R"([{"stationuuid":"x","bitrate":"high"}])");
    });
    // The caller gets none instead of an exception, so the state alone tells a failed search from
    // one that found nothing.
    EXPECT_EQ(radioSync(similar->findSimilarStation(radioAudio(u"self"_s, u"rock"_s))),
              std::nullopt);
    ASSERT_TRUE(similar.state().hasError());
    EXPECT_THROW(std::rethrow_exception(similar.state().error()), RadioTypeException);
}

TEST_F(RadioManagers, ClickStationCountsGivenUuidsOnly) {
    serveHosts({u"de1.directory.test"_s});
    start();
    host(0).setFallback([](const LoopbackRequest&) { return LoopbackResponse::json("{}"); });
    auto& clicks = scope->read(clickStationManagerProvider);

    radioSync(clicks.clickStation(std::nullopt));
    // No uuid means not even a host lookup; the next call is the one that connects.
    EXPECT_EQ(resolver->requestCount(), 0);
    radioSync(clicks.clickStation(u"a b"_s));
    ASSERT_EQ(host(0).requestCount(), 1);
    EXPECT_EQ(host(0).requests().front().path(), u"/json/url/a%20b"_s);
}

TEST_F(RadioManagers, CollectionViewNotifiesOnlyOnAChange) {
    start();
    int changes = 0;
    auto view = scope->watch(radioCollectionViewManagerProvider, [&changes] { ++changes; });
    EXPECT_EQ(view.state(), RadioCollectionView::stations);

    // Setting the value it already has brings no notification. Watching does not call back either,
    // so the count is still 0 here.
    view->setRadioCollectionView(RadioCollectionView::stations);
    EXPECT_EQ(changes, 0);
    view->setRadioCollectionView(RadioCollectionView::history);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view.state(), RadioCollectionView::history);
}

}  // namespace
