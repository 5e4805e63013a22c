/*
 * Drives a paged audio tile model, first alone and then inside its list view, with titles served
 * by functions the tests supply. A row source holds the ids and passes each id list it is asked
 * for to such a function, which either answers at once or parks the request until the test
 * completes it. Parked requests let a test look at the state between asking and arrival. Page
 * fetches leave from the event loop and not from the row access itself, so the tests call settle()
 * before counting them.
 */
#include "support/fake_tile_list_environment.h"

#include "common/view/tiles/audio_tile_list_model.h"
#include "common/view/tiles/sliver_local_audio_tile_list.h"
#include "platform/completer.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "support/wait.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Rows = QList<std::optional<Audio>>;

// Path and title both derive from the id, so two calls with the same id give equal audios and a
// row can be compared with a freshly built title.
Audio pagedTitle(qint64 id) {
    AudioData d;
    d.path = u"/music/%1.mp3"_s.arg(id);
    d.title = u"Title %1"_s.arg(id);
    d.artist = u"Artist"_s;
    return Audio(d);
}

// Negative ids stand for titles no longer stored.
Rows rowsFor(const QList<qint64>& ids) {
    Rows rows;
    // One entry per id in the same order, so {-1, 5} gives an empty optional followed by "Title
    // 5".
    for (qint64 id : ids) rows << (id < 0 ? std::nullopt : std::optional(pagedTitle(id)));
    return rows;
}

// The second argument is a count, not an end: idRange(500, 10) gives 500 to 509, and a count of 0
// gives an empty list.
QList<qint64> idRange(qint64 first, qint64 count) {
    QList<qint64> ids;
    for (qint64 i = 0; i < count; ++i) ids << first + i;
    return ids;
}

using Fetch = std::function<QCoro::Task<Rows>(QList<qint64>)>;

// Rows read through the test's function.
class TestRows : public TitleRowSource {
public:
    TestRows(QList<qint64> ids, Fetch fetch)
        : TitleRowSource(std::move(ids)), fetch_(std::move(fetch)) {}
    // Calls the function directly instead of awaiting it here, so a held fetch is recorded as soon
    // as titles() is called.
    QCoro::Task<Rows> titles(QList<qint64> ids) const override { return fetch_(std::move(ids)); }

private:
    Fetch fetch_;
};

std::shared_ptr<const TitleRowSource> rowsOf(QList<qint64> ids, Fetch fetch) {
    return std::make_shared<TestRows>(std::move(ids), std::move(fetch));
}

// Turns a future into the task type that Fetch has to return. The future is a by-value parameter,
// so it lives in the coroutine frame for as long as the task waits.
QCoro::Task<Rows> awaitRows(Future<Rows> rows) {
    co_return co_await rows;
}

// Fetches that the test answers by hand, recorded in order.
struct HeldFetches {
    struct Call {
        QList<qint64> ids;
        Completer<Rows> done;
    };
    // Shared with the functions that fetch() hands out, so calls recorded from inside the model
    // show up here and the list outlives whichever side goes first.
    std::shared_ptr<QList<Call>> calls = std::make_shared<QList<Call>>();

    Fetch fetch() const {
        return [calls = calls](QList<qint64> ids) {
            Completer<Rows> done;
            // The list keeps a copy of the completer while the future comes from the local one;
            // answer() works because both refer to the same pending result.
            calls->append({ids, done});
            return awaitRows(done.future());
        };
    }
    // The argument is an index in the order of recording and must be below size(). Settling here
    // lets the waiting code run, which may record further fetches before this returns.
    void answer(int call) {
        (*calls)[call].done.complete(rowsFor((*calls)[call].ids));
        settle();
    }
    qsizetype size() const { return calls->size(); }
    // The reference points into the list, which may reallocate when another fetch is recorded, so
    // read it before causing one.
    const QList<qint64>& ids(int call) const { return (*calls)[call].ids; }
};

QCoro::Task<Rows> answerAtOnce(QList<qint64> ids) {
    co_return rowsFor(ids);
}

TEST(PagedTileModelTest, RowsFillInWhenTheirPageArrives) {
    HeldFetches fetches;
    AudioTileListModel model;
    model.setRows(rowsOf(idRange(0, 1000), fetches.fetch()));
    EXPECT_EQ(model.rowCount(), 1000);
    // Row 70 is asked for before row 5, yet the expected ids start at 0: the pages go out in row
    // order, not in the order of asking.
    EXPECT_EQ(model.loadedAudio(70), nullptr);
    EXPECT_EQ(model.loadedAudio(5), nullptr);
    settle();
    // One fetch for both rows asked for in the same turn: their two pages.
    ASSERT_EQ(fetches.size(), 1);
    EXPECT_EQ(fetches.ids(0), idRange(0, 2 * AudioTileListModel::pageRows));
    // Asking again while it runs sends nothing more.
    EXPECT_EQ(model.loadedAudio(6), nullptr);
    settle();
    EXPECT_EQ(fetches.size(), 1);

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    fetches.answer(0);
    // One signal for each of the two pages that arrived, not one per row.
    EXPECT_EQ(changed.size(), 2);
    ASSERT_NE(model.loadedAudio(70), nullptr);
    EXPECT_EQ(model.loadedAudio(70)->title(), u"Title 70"_s);
    EXPECT_EQ(model.data(model.index(5)).toString(), u"Title 5"_s);
    EXPECT_EQ(model.rowsOf(pagedTitle(70)), QList<int>{70});
    EXPECT_EQ(model.cachedPageCount(), 2);
    settle();
    EXPECT_EQ(fetches.size(), 1);
}

TEST(PagedTileModelTest, PagesScrolledPastAreNotFetched) {
    HeldFetches fetches;
    AudioTileListModel model;
    std::pair<int, int> visible{0, 10};
    // The lambda reads the local pair, so the test scrolls by assigning it and needs no view.
    model.setVisibleRows([&] { return visible; });
    model.setRows(rowsOf(idRange(0, 50000), fetches.fetch()));
    model.loadedAudio(0);
    settle();
    ASSERT_EQ(fetches.size(), 1);
    // Scrolled far, twice, while the first page is on its way.
    for (int first : {1000, 20000, 30000}) {
        visible = {first, first + 10};
        EXPECT_EQ(model.loadedAudio(first), nullptr);
        settle();
    }
    // Only one page fetch runs at a time. The next one is chosen when it ends, from the rows
    // visible at that moment.
    EXPECT_EQ(fetches.size(), 1);
    fetches.answer(0);
    // Only what is in sight now (and a margin around it), not the rows passed on the way.
    ASSERT_EQ(fetches.size(), 2);
    const QList<qint64>& sent = fetches.ids(1);
    EXPECT_LE(sent.size(), 2 * AudioTileListModel::pageRows);
    EXPECT_TRUE(sent.contains(30000));
    EXPECT_TRUE(sent.contains(30010));
    EXPECT_FALSE(sent.contains(1000));
    EXPECT_FALSE(sent.contains(20000));
    fetches.answer(1);
    EXPECT_NE(model.loadedAudio(30005), nullptr);

    // However far it scrolls, only a bounded number of pages is kept.
    for (int first = 0; first < 50000; first += 500) {
        visible = {first, first + 10};
        model.loadedAudio(first);
        settle();
        // A step need not have sent a fetch, so the last call is answered only if it is still
        // open.
        if (fetches.size() > 0 && !(*fetches.calls).last().done.isCompleted())
            fetches.answer(int(fetches.size()) - 1);
    }
    EXPECT_LE(model.cachedPageCount(), AudioTileListModel::cachedPages);
    // The loop makes 50000 / 500 = 100 jumps. Requiring over 50 fetches shows that the page limit
    // holds because pages are dropped, not because few were loaded.
    EXPECT_GT(model.fetchCount(), 50);
}

TEST(PagedTileModelTest, ALibraryChangeResetsAndDropsTheOldFetch) {
    HeldFetches fetches;
    AudioTileListModel model;
    model.setRows(rowsOf(idRange(0, 100), fetches.fetch()));
    model.loadedAudio(0);
    settle();
    ASSERT_EQ(fetches.size(), 1);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setRows(rowsOf(idRange(500, 10), fetches.fetch()));
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 10);
    // This answer arrives after the switch. If it were kept, rows 0 to 9 would show titles 0 to 9
    // instead of 500 to 509.
    fetches.answer(0);  // the rows of the old library
    EXPECT_EQ(model.cachedPageCount(), 0);
    EXPECT_EQ(model.loadedAudio(0), nullptr);
    settle();
    ASSERT_EQ(fetches.size(), 2);
    EXPECT_EQ(fetches.ids(1), idRange(500, 10));
    fetches.answer(1);
    ASSERT_NE(model.loadedAudio(0), nullptr);
    EXPECT_EQ(model.loadedAudio(0)->title(), u"Title 500"_s);
}

TEST(PagedTileModelTest, PassesTheModelTesterWhileFilling) {
    AudioTileListModel model;
    // Attached before any rows are set, so it also checks the signals of the resets and of the
    // page arrivals; Fatal stops at the first broken model rule.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf(idRange(0, 300), answerAtOnce));
    for (int row = 0; row < 300; row += 37) model.data(model.index(row));
    settle();
    for (int row = 0; row < 300; row += 37)
        EXPECT_EQ(model.data(model.index(row)).toString(), u"Title %1"_s.arg(row));
    // Going from a filled source to an empty one and then to a plain audio list puts both ways of
    // setting content through the tester.
    model.setRows(rowsOf({}, answerAtOnce));
    EXPECT_EQ(model.rowCount(), 0);
    model.setAudios({pagedTitle(1)});
    EXPECT_EQ(model.data(model.index(0)).toString(), u"Title 1"_s);
}

class PagedTileListTest : public ::testing::Test {
protected:
    std::unique_ptr<SliverLocalAudioTileList> list(QList<qint64> ids, Fetch fetch,
                                                   bool playWholeList = true) {
        SliverLocalAudioTileList::Params p;
        p.rows = rowsOf(std::move(ids), std::move(fetch));
        p.pageId = u"localAudio"_s;
        p.audioPageType = AudioPageType::allTitlesView;
        p.playWholeList = playWholeList;
        p.environment = &env;
        auto view = std::make_unique<SliverLocalAudioTileList>(scope, std::move(p));
        // The view needs a size and must be shown before settling, since the visible rows are what
        // asks for pages and the tests click inside the viewport.
        view->resize(800, 600);
        view->show();
        settle();
        return view;
    }
    ServiceRegistry services;
    // Built from services, so it has to be declared after it.
    StateScope scope{services, {}};
    FakeTileListEnvironment env;
};

TEST_F(PagedTileListTest, PlayingARowQueuesTheWholeList) {
    // Two titles before row 3 are gone: the queue skips them and starts at the same title.
    QList<qint64> ids = idRange(0, 2000);
    ids[0] = -1;
    ids[1] = -2;
    auto view = list(ids, answerAtOnce);
    ASSERT_TRUE(waitUntil([&] { return !view->tileAt(3).placeholder; }));
    EXPECT_EQ(view->tileAt(3).audio, pagedTitle(3));
    EXPECT_TRUE(view->audios().isEmpty());  // only pages are held
    EXPECT_EQ(view->titleCount(), 2000);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->titleRect(3).center());
    ASSERT_TRUE(waitUntil([&] { return !env.calls.isEmpty(); }));
    // The queue has 2000 - 2 = 1998 titles, and the clicked row 3 becomes index 3 - 2 = 1. The row
    // count above stays 2000 because missing titles keep their rows.
    EXPECT_EQ(env.calls, QStringList{u"play:localAudio:1998:1"_s});
    ASSERT_EQ(env.lastPlayed.size(), 1998);
    EXPECT_EQ(env.lastPlayed.at(1), pagedTitle(3));
    EXPECT_EQ(env.lastPlayed.last(), pagedTitle(1999));

    // The current row toggles instead.
    env.setCurrent(pagedTitle(3), true);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->titleRect(3).center());
    EXPECT_EQ(env.calls.last(), u"pause"_s);
}

TEST_F(PagedTileListTest, RowsPaintAPlaceholderUntilTheirPageArrivesAndOnlyTheLatestPlayStarts) {
    HeldFetches fetches;
    auto view = list(idRange(0, 5000), fetches.fetch());
    ASSERT_TRUE(waitUntil([&] { return fetches.size() == 1; }));
    EXPECT_TRUE(view->tileAt(2).placeholder);
    // A placeholder row does not react.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 0)).center());
    settle();
    EXPECT_TRUE(env.calls.isEmpty());
    // The pages in sight only, not the list.
    EXPECT_LE(fetches.ids(0).size(), 2 * AudioTileListModel::pageRows);
    fetches.answer(0);
    ASSERT_FALSE(view->tileAt(2).placeholder);

    // Two plays while the whole list is fetched: the later one wins.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->titleRect(2).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->titleRect(4).center());
    // One page fetch plus one whole-list fetch per click. The clicks send theirs at once, so no
    // settling is needed before counting.
    ASSERT_EQ(fetches.size(), 3);
    EXPECT_EQ(fetches.ids(1).size(), 5000);
    // Answered in reverse, so the fetch of the first click finishes last. It must not start a
    // second play: the only entry has index 4, not 2.
    fetches.answer(2);
    fetches.answer(1);
    EXPECT_EQ(env.calls, QStringList{u"play:localAudio:5000:4"_s});
}

}  // namespace
