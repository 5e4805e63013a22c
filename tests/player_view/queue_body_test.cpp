/*
 * Tests the queue view with a real service behind it: its buttons, the playlist dialog, dragging,
 * removing, playing by click, and scrolling to the current title. Mouse events go to the list's
 * viewport, the service changes its queue, and the model and view follow after settle(). Auto
 * scroll, jumping and spinner flags live in the scope and not in the widget, so they outlast a
 * body and pass from one to the next. A body must be deleted before the scope it reads.
 */
#include "player/view/queue/queue_body.h"
#include "common/view/controls/progress.h"
#include "common/view/dialogs/confirmation_dialog_view.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "player/manager/queue_scroll_manager.h"
#include "player/view/player_icon_button.h"
#include "player/view/queue/queue_list_model.h"
#include "player/view/queue/queue_list_view.h"
#include "player/view/queue/queue_playlist_port.h"
#include "player_view/player_view_fixture.h"
#include "support/wait.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stands in for the place where playlists are created and keeps what it was given. `names` and
// `lists` grow together, so equal indexes belong to the same call.
class RecordingQueuePlaylistPort : public QueuePlaylistPort {
public:
    QCoro::Task<void> createPlaylist(QString name, QList<Audio> audios) override {
        names.append(name);
        lists.append(audios);
        co_return;
    }
    QStringList names;
    QList<QList<Audio>> lists;
};

// Builds the event as Qt would deliver it: a move has no button of its own and reports the held
// ones separately, and on release the caller passes NoButton because the button is already up.
// sendEvent() delivers before it returns, so the event can live on the stack.
void queueMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

QList<Audio> queueLocals(int count) {
    QList<Audio> audios;
    for (int i = 0; i < count; ++i) audios.append(localAudio(u"t%1"_s.arg(i)));
    return audios;
}

QStringList queueTitles(const QList<Audio>& audios) {
    QStringList out;
    // A missing title becomes an empty string, so the result keeps the length and order of the
    // queue.
    for (const Audio& a : audios) out.append(a.title().value_or(QString()));
    return out;
}

}  // namespace

// Adds a recording playlist port and a window that owns the bodies made by makeBody().
class QueueBodyTest : public PlayerViewTest {
protected:
    void SetUp() override {
        PlayerViewTest::SetUp();
        // Registered under the interface type, because the registry is asked for the interface and
        // not for the recording class.
        ServiceRegistry::instance().registerInstance<QueuePlaylistPort>(port);
        window.resize(600, 700);
    }
    // Only direct children are collected, since each deletes its own children. A recursive search
    // would also list those and delete them a second time.
    void TearDown() override {
        // The bodies go before the scope they read.
        qDeleteAll(window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        PlayerViewTest::TearDown();
    }
    // The window owns the body, so TearDown() removes it. Showing the window and settling gives
    // the rows their geometry, which the mouse tests need.
    QueueBody* makeBody() {
        auto* body = new QueueBody(*scope, Qt::red, &window);
        window.show();
        settle();
        return body;
    }
    QueueScrollState scrollState() { return scope->read(queueScrollManagerProvider).state(); }
    // The point is in viewport coordinates, as visualRect() returns them, so events using it must
    // be sent to the viewport.
    QPoint rowCenter(QueueBody* body, int row) {
        return body->list()->visualRect(body->model()->index(row)).center();
    }

    std::shared_ptr<RecordingQueuePlaylistPort> port =
        std::make_shared<RecordingQueuePlaylistPort>();
    QWidget window;
};

TEST_F(QueueBodyTest, ButtonStates) {
    struct Case {
        const char* name;
        QList<Audio> queue;
        bool create, clear;
    };
    // Creating a playlist needs at least one local title, while clearing needs only a queue that
    // is not empty.
    const QList<Case> cases = {
        {"empty", {}, false, false},
        {"episodes and stations", {episodeAudio(u"e"_s), stationAudio(u"s"_s)}, false, true},
        {"mixed", {episodeAudio(u"e"_s), localAudio(u"l"_s)}, true, true},
    };
    for (const auto& c : cases) {
        // The empty case relies on a fresh player, because it plays nothing and does not clear the
        // queue. It therefore has to come first.
        if (!c.queue.isEmpty()) play(c.queue);
        QueueBody body(*scope, Qt::red);
        // Watches the model for breaches of Qt's item model rules while the checks run.
        QAbstractItemModelTester tester(body.model());
        EXPECT_EQ(body.createPlaylistButton()->isEnabled(), c.create) << c.name;
        // Compares two truth values: the glyph has the given red exactly when the button is
        // expected to be enabled.
        EXPECT_EQ(body.createPlaylistButton()->glyphColor() == QColor(Qt::red), c.create) << c.name;
        EXPECT_EQ(body.clearButton()->isEnabled(), c.clear) << c.name;
        EXPECT_EQ(body.clearButton()->toolTip(), u"Clear queue"_s);
        EXPECT_EQ(body.model()->rowCount(), c.queue.size()) << c.name;
        // Auto scroll always toggles.
        EXPECT_TRUE(body.autoScrollButton()->isSelected());
        body.autoScrollButton()->click();
        EXPECT_FALSE(scrollState().autoScroll);
        EXPECT_FALSE(body.autoScrollButton()->isSelected());
        // The second click restores the shared flag. Without it the next case's body would start
        // with auto scroll off and fail its first check.
        body.autoScrollButton()->click();
        EXPECT_TRUE(scrollState().autoScroll);
    }
    // Clear keeps only the current title.
    play({localAudio(u"a"_s), localAudio(u"b"_s)});
    QueueBody body(*scope, Qt::red);
    body.clearButton()->click();
    settle();
    EXPECT_EQ(queueTitles(service->queue().audios()), QStringList({u"a"_s}));
}

// The last argument is the microseconds, padded to six digits, so 42 becomes ".000042".
TEST_F(QueueBodyTest, AMixedQueuesPlaylistHoldsItsLocalTitlesUnderTheShownName) {
    EXPECT_EQ(
        QueueBody::playlistName(u"Queue"_s, QDateTime(QDate(2025, 1, 31), QTime(14, 5, 9)), 123456),
        u"Queue 2025-01-31 14:05:09.123456"_s);
    EXPECT_EQ(
        QueueBody::playlistName(u"Queue"_s, QDateTime(QDate(2025, 1, 31), QTime(14, 5, 9)), 42),
        u"Queue 2025-01-31 14:05:09.000042"_s);

    // Local and other titles alternate, so the result shows both that the others are left out and
    // that the order is kept.
    play({localAudio(u"a"_s), episodeAudio(u"e"_s), localAudio(u"b"_s), stationAudio(u"s"_s)});
    QueueBody* body = makeBody();
    body->createPlaylistButton()->click();
    settle();
    const auto overlays = ModalOverlay::openOverlays(&window);
    ASSERT_EQ(overlays.size(), 1);
    auto* view = overlays.first()->findChild<ConfirmationDialogView*>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->heading(), u"Create new playlist?"_s);
    auto* shown = view->findChild<QLabel*>(u"queuePlaylistName"_s);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(
        QRegularExpression(u"^\"Queue \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{6}\"$"_s)
            .match(shown->text())
            .hasMatch())
        << shown->text().toStdString();
    // The text is copied before the click, since confirming may take the dialog and its label
    // away.
    const QString shownText = shown->text();
    view->confirmButton()->click();
    // The port is reached through a coroutine, so the test waits for its record instead of
    // expecting it directly after the click.
    ASSERT_TRUE(waitUntil([&] { return !port->names.isEmpty(); }, std::chrono::seconds(2)));
    // The playlist must get the very name the dialog showed. A name made anew on confirming would
    // carry a later time.
    EXPECT_EQ(u"\""_s + port->names.first() + u"\""_s, shownText);
    EXPECT_EQ(queueTitles(port->lists.first()), QStringList({u"a"_s, u"b"_s}));
}

TEST_F(QueueBodyTest, DraggingReordersByInsertionIndex) {
    play(queueLocals(4));
    QueueBody* body = makeBody();
    QueueListView* list = body->list();
    // Upper half of a row: before it; lower half: after it; below the last: the length.
    const QRect row2 = list->visualRect(body->model()->index(2));
    // An insertion index names a gap between rows, so four rows have the indexes 0 to 4. Two
    // pixels below the top of row 2 means 2, and two pixels above its bottom means 3.
    EXPECT_EQ(list->insertionIndexAt(row2.topLeft() + QPoint(5, 2)), 2);
    EXPECT_EQ(list->insertionIndexAt(row2.bottomLeft() + QPoint(5, -2)), 3);
    const QPoint belowLast = list->visualRect(body->model()->index(3)).bottomLeft() + QPoint(5, 30);
    EXPECT_EQ(list->insertionIndexAt(belowLast), 4);

    QWidget* port = list->viewport();
    // The drag goes over row 1 first and then below the last row, so the drop index must follow
    // the latest position.
    queueMouse(port, QEvent::MouseButtonPress, rowCenter(body, 0), Qt::LeftButton);
    queueMouse(port, QEvent::MouseMove, rowCenter(body, 1), Qt::LeftButton);
    queueMouse(port, QEvent::MouseMove, belowLast, Qt::LeftButton);
    EXPECT_EQ(list->draggedRow(), 0);
    EXPECT_EQ(list->dropIndex(), 4);
    queueMouse(port, QEvent::MouseButtonRelease, belowLast, Qt::NoButton);
    settle();
    // Drop index 4 still counts the dragged row. Once t0 is taken out of its old place it ends at
    // row 3, behind t3.
    EXPECT_EQ(queueTitles(service->queue().audios()),
              QStringList({u"t1"_s, u"t2"_s, u"t3"_s, u"t0"_s}));
    EXPECT_EQ(queueTitles(body->model()->audios()), queueTitles(service->queue().audios()));
}

TEST_F(QueueBodyTest, HoverRemovesAndAClickPlaysWithShuffleOff) {
    play(queueLocals(3));
    awaitSync(service->setShuffle(true));
    settle();
    QueueBody* body = makeBody();
    QueueListView* list = body->list();
    // With shuffle on, the current title can be in a row other than the first, so both rows are
    // worked out from the model.
    const int current = *body->model()->currentRow();
    const int other = current == 0 ? 1 : 0;
    // A move with no button held is a hover. The current row does not offer removal, and moving to
    // another row shows the offer there.
    queueMouse(list->viewport(), QEvent::MouseMove, rowCenter(body, current), Qt::NoButton);
    EXPECT_FALSE(list->offersRemove(current));
    queueMouse(list->viewport(), QEvent::MouseMove, rowCenter(body, other), Qt::NoButton);
    EXPECT_TRUE(list->offersRemove(other));
    EXPECT_FALSE(list->offersRemove(current));

    // The audio itself is kept, because the row numbers shift after the removal and `other` may
    // then mean a different title.
    const Audio removed = body->model()->audios().at(other);
    const QPoint removeAt =
        QueueListView::removeRect(list->visualRect(body->model()->index(other))).center();
    queueMouse(list->viewport(), QEvent::MouseButtonPress, removeAt, Qt::LeftButton);
    queueMouse(list->viewport(), QEvent::MouseButtonRelease, removeAt, Qt::NoButton);
    settle();
    ASSERT_EQ(service->queue().size(), 2);
    EXPECT_FALSE(service->queue().contains(removed));

    // Worked out again after the removal, so that the click lands on a title that is not already
    // playing.
    const int target = *body->model()->currentRow() == 0 ? 1 : 0;
    const Audio clicked = body->model()->audios().at(target);
    queueMouse(list->viewport(), QEvent::MouseButtonPress, rowCenter(body, target) - QPoint(100, 0),
               Qt::LeftButton);
    queueMouse(list->viewport(), QEvent::MouseButtonRelease,
               rowCenter(body, target) - QPoint(100, 0), Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return service->audio() == clicked; }, std::chrono::seconds(2)));
    // Shuffle was switched on at the start, so this shows that the click on a title switches it
    // off.
    EXPECT_FALSE(service->shuffle());
}

// The queue fills its tab and shows every row the room allows (it was a fixed box that cut the
// last row); the current title is marked as the title lists mark theirs, in the accent colour
// while it plays, not with ">" and "<".
TEST_F(QueueBodyTest, FillsItsTabAndMarksTheCurrentTitleInTheAccentColour) {
    play(queueLocals(12));
    // The tab is a local variable and takes ownership of the body through the layout, so the body
    // is gone before TearDown() ends the scope.
    QWidget tab;
    auto* layout = new QVBoxLayout(&tab);
    // Without margins the body must be exactly as large as the tab, which the size check relies
    // on.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* body = new QueueBody(*scope, Qt::red);
    layout->addWidget(body);
    tab.resize(900, 760);
    tab.show();
    settle();
    EXPECT_EQ(body->size(), tab.size());
    EXPECT_GT(body->list()->width(), 800);
    const QRect last = body->list()->visualRect(body->model()->index(11));
    EXPECT_LE(last.bottom(), body->list()->viewport()->height());

    Q_EMIT engine->playingChanged(true);
    settle();
    ASSERT_TRUE(service->isPlaying());
    const QColor accent = ThemeDataX::contrastyPrimary(ThemeController::current());
    // The viewport is grabbed and not the whole list, so the rectangles from visualRect() can be
    // used directly as image coordinates.
    const QImage image = body->list()->viewport()->grab().toImage();
    // Counts pixels whose red, green and blue differences from the accent add up to less than 40,
    // which lets the slightly mixed edges of text through. Off by 10 in each channel gives 30 and
    // counts; off by 15 gives 45 and does not.
    auto accentPixels = [&](const QRect& row) {
        int n = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x <= row.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - accent.red()) + std::abs(c.green() - accent.green()) +
                        std::abs(c.blue() - accent.blue()) <
                    40)
                    ++n;
            }
        return n;
    };
    const int current = *body->model()->currentRow();
    const int other = current == 0 ? 1 : 0;
    // A bare minimum of accent pixels is enough for the current row, but another row may hold
    // none, or the mark would not tell them apart.
    EXPECT_GT(accentPixels(body->list()->visualRect(body->model()->index(current))), 20);
    EXPECT_EQ(accentPixels(body->list()->visualRect(body->model()->index(other))), 0);
}

TEST_F(QueueBodyTest, AutoScroll) {
    const QList<Audio> audios = queueLocals(200);
    play(audios);
    QueueBody* body = makeBody();
    QueueListView* list = body->list();
    // The first showing jumps once, with the spinner, and clears both flags.
    ASSERT_TRUE(waitUntil([&] { return body->initialJumpMade(); }, std::chrono::seconds(2)));
    settle();
    EXPECT_FALSE(scrollState().isJumping || scrollState().showSpinner);
    EXPECT_FALSE(body->spinner()->isVisible());

    // A row counts as centred if its middle lies within one row height of the viewport's middle,
    // so a small rounding of the scroll position does not matter.
    auto centred = [&](int row) {
        const QRect r = list->visualRect(body->model()->index(row));
        return std::abs(r.center().y() - list->viewport()->height() / 2) <= r.height();
    };
    // Row 150 of 200 is far from both ends, so the list has room to bring it to the middle.
    awaitSync(service->play(audios, u"q"_s, 150));
    settle();
    EXPECT_TRUE(centred(150));
    EXPECT_FALSE(scrollState().isJumping);

    // Off: the list stays where it is.
    body->autoScrollButton()->click();
    // Row 20 is far from row 150, so if the list still followed the player, the scroll value could
    // not stay the same.
    const int kept = list->verticalScrollBar()->value();
    awaitSync(service->play(audios, u"q"_s, 20));
    settle();
    EXPECT_EQ(list->verticalScrollBar()->value(), kept);
    // On again: to the current entry at once.
    body->autoScrollButton()->click();
    settle();
    EXPECT_TRUE(centred(20));
    EXPECT_TRUE(scrollState().autoScroll);

    // A queue without the current title: no jump, no spinner.
    QList<Audio> others;
    for (int i = 0; i < 60; ++i) others.append(localAudio(u"o%1"_s.arg(i)));
    // Replaces the queue without playing from it, so the current title has no row in the new one.
    service->setQueue(Queue(u"other"_s, others));
    settle();
    // Starting from the top makes an unwanted jump visible as a value other than 0.
    list->verticalScrollBar()->setValue(0);
    // The same arguments start a jump in the test below. Here the flags must be down directly
    // after the call, without a settle(), since there is no row to jump to.
    body->jumpToCurrent(true, false, true);
    EXPECT_FALSE(scrollState().isJumping || scrollState().showSpinner);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

// The flags belong to the scope, so a body that ends during a jump has to take them back itself.
// Otherwise the next body would find a jump still under way and a spinner still due.
TEST_F(QueueBodyTest, AJumpCutShortByTheViewsEndClearsItsFlags) {
    play(queueLocals(50));
    {
        QueueBody* body = makeBody();
        body->jumpToCurrent(true, false, true);
        // Read without a settle() after the call, while the jump is still open, so that the
        // deletion really interrupts it.
        EXPECT_TRUE(scrollState().isJumping && scrollState().showSpinner);
        EXPECT_TRUE(body->spinner()->isVisible());
        // A deleted widget leaves its parent's list of children, so TearDown() does not meet it
        // again.
        delete body;
    }
    EXPECT_FALSE(scrollState().isJumping || scrollState().showSpinner);
}
