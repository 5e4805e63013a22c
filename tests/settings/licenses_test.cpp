/*
 * Checks licence texts from the store up to the dialog: how entries are grouped, how raw text
 * becomes paragraphs, whether the bundled index covers what the build uses, and how the views page
 * through the result. The store tests read from a list in memory that can throw at a chosen index.
 * The coverage test searches the project's own sources for names and compares them with the index.
 * The dialog tests move the fixture's clock by hand, because a held button repeats by that clock.
 */
#include "settings/service/bundled_licenses.h"
#include "settings/service/license_store.h"
#include "settings/settings_view_fixture.h"
#include "settings/view/licenses_dialog.h"
#include "settings/view/navi_button.h"
#include "support/wait.h"

#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Entries from a list; a failure where `failAt` points.
class ListLicenseSource : public LicenseEntrySource {
public:
    explicit ListLicenseSource(QList<LicenseEntry> entries, int failAt = -1)
        : entries_(std::move(entries)), failAt_(failAt) {}
    QCoro::Task<std::optional<LicenseEntry>> next() override {
        // The failure is tested before the end of the list, so a `failAt` equal to the size throws
        // where the stream would have ended. With one entry and `failAt` 1, the first call gives
        // the entry and the second throws. The default -1 matches no position.
        if (at_ == failAt_) throw std::runtime_error("stream broke");
        // Once closed, the source reports the end even if entries are left.
        if (closed || at_ >= entries_.size()) co_return std::nullopt;
        co_return entries_[at_++];
    }
    void close() override { closed = true; }
    bool closed = false;

private:
    QList<LicenseEntry> entries_;
    int at_ = 0;
    int failAt_;
};

LicenseEntry licenseEntry(QStringList packages, const QString& text) {
    return LicenseEntry{std::move(packages), {LicenseParagraph{text, 0}}};
}

TEST(LicenseStoreTest, EntriesAreFiledUnderTheirFirstPackageInTheOrderNamesWereMet) {
    LicenseStore store;
    QSignalSpy changed(&store, &LicenseStore::changed);
    auto source = std::make_shared<ListLicenseSource>(QList<LicenseEntry>{
        licenseEntry({u"b"_s}, u"b1"_s), licenseEntry({u"a"_s, u"b"_s}, u"a1"_s),
        licenseEntry({u"b"_s}, u"b2"_s), licenseEntry({}, u"nobody"_s)});
    awaitSync(store.load(source));
    // b1 opens package b. The next entry names a and b but goes to a alone, its first name, and b2
    // joins b. The entry without a package adds no name. That leaves two licences under b and one
    // under a.
    EXPECT_EQ(store.packages(), (QStringList{u"b"_s, u"a"_s}));
    ASSERT_EQ(store.licenses(u"b"_s).size(), 2);
    EXPECT_EQ(store.licenses(u"b"_s)[1].paragraphs[0].text, u"b2"_s);
    EXPECT_EQ(store.licenses(u"a"_s).size(), 1);
    // A whole load gives one signal, not one for each entry.
    EXPECT_EQ(changed.size(), 1);

    // A new load starts empty; a broken stream is closed, fails the load and notifies nobody.
    auto broken =
        std::make_shared<ListLicenseSource>(QList<LicenseEntry>{licenseEntry({u"c"_s}, u"c"_s)}, 1);
    EXPECT_THROW(awaitSync(store.load(broken)), std::runtime_error);
    EXPECT_TRUE(broken->closed);
    // The entry read before the error stays in the store, so after a failed load the list can be
    // partial.
    EXPECT_EQ(store.packages(), QStringList{u"c"_s});
    EXPECT_EQ(changed.size(), 1);
}

TEST(LicenseStoreTest, ParagraphsKeepTheirIndentAndCentredTitles) {
    // The two deeply indented title lines become one centred paragraph, and the wrapped plain
    // lines are joined by a space. Four leading spaces come out as indent 1. The last line holds
    // only spaces and a form feed and adds no paragraph.
    const auto paragraphs = BundledLicenses::paragraphs(
        u"              GNU TITLE\n               Version 3\n\nPlain text\nwrapped.\n\n    1. Indented\n  \f\n"_s);
    ASSERT_EQ(paragraphs.size(), 3);
    EXPECT_EQ(paragraphs[0],
              (LicenseParagraph{u"GNU TITLE Version 3"_s, LicenseParagraph::centeredIndent}));
    EXPECT_EQ(paragraphs[1], (LicenseParagraph{u"Plain text wrapped."_s, 0}));
    EXPECT_EQ(paragraphs[2], (LicenseParagraph{u"1. Indented"_s, 1}));
    EXPECT_EQ(LicenseText::startPadding(LicenseParagraph::centeredIndent), 4);
}

// Every library the program links and every font it embeds has a licence text bundled.
TEST(BundledLicensesTest, EveryLinkedLibraryAndShippedFontHasAnEntry) {
    QStringList covered;
    auto entries = BundledLicenses::entries();
    // The index and the entries are walked in step, one next() for each item. The two must have
    // the same order for the file named in a failure to be the right one.
    for (const auto& item : BundledLicenses::index()) {
        covered << item.links;
        auto entry = awaitSync(entries->next());
        ASSERT_TRUE(entry.has_value()) << item.file.toStdString();
        EXPECT_GT(entry->paragraphs.size(), 0) << item.file.toStdString();
    }
    QStringList linked{u"mpv"_s};  // opened at run time, not linked
    // Group 2 is everything after the target's name up to the first closing bracket. The negated
    // class also matches line breaks, so a call spread over several lines is taken whole.
    static const QRegularExpression linkCall(
        uR"(target_link_libraries\(\s*(App|TaveluneHost)\b([^)]*)\))"_s);
    // Only names of the form A::B count. Keywords such as PRIVATE and plain library names have no
    // double colon and are passed over.
    static const QRegularExpression target(uR"(\b([A-Za-z0-9_]+::[A-Za-z0-9_]+)\b)"_s);
    // A slash is not in the class, so a path is cut to its file name: fonts/Icons.ttf gives
    // Icons.ttf.
    static const QRegularExpression font(uR"(([A-Za-z0-9_-]+\.(?:ttf|otf)))"_s);
    for (const char* file : {"/app/CMakeLists.txt", "/host/CMakeLists.txt",
                             "/app/common/view/icons/icon_renderer.cpp"}) {
        QFile source(QStringLiteral(TAVELUNE_SOURCE_DIR) + QString::fromLatin1(file));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file;
        const QString text = QString::fromUtf8(source.readAll());
        for (auto calls = linkCall.globalMatch(text); calls.hasNext();) {
            const QString items = calls.next().captured(2);
            for (auto names = target.globalMatch(items); names.hasNext();)
                linked << names.next().captured(1);
        }
        for (auto fonts = font.globalMatch(text); fonts.hasNext();)
            linked << fonts.next().captured(1);
    }
    linked.removeDuplicates();
    // Guards the search itself: if the patterns stopped matching, the loop below would have almost
    // nothing to check and would pass. Duplicates are removed first so that they don't count.
    EXPECT_GT(linked.size(), 10);
    for (const QString& name : linked)
        EXPECT_TRUE(covered.contains(name)) << "no licence for " << name.toStdString();
}

class LicensesDialogTest : public SettingsViewTest {
protected:
    std::shared_ptr<LicenseStore> store = std::make_shared<LicenseStore>();
    void SetUp() override {
        SettingsViewTest::SetUp();
        ServiceRegistry::instance().registerInstance(store);
    }
    // Press and release are separate so that a test can move the clock while the button is held
    // down.
    void press(QWidget* w) { QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center()); }
    void release(QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center()); }
};

TEST_F(LicensesDialogTest, TheFirstOpeningLoadsTheBundledTextsAndASinglePackageHasNoNavigationBar) {
    auto* dialog = show(new LicensesDialog(store));
    // The list is filled by a load that is still running when the dialog is shown, so the test
    // waits for the first row.
    ASSERT_TRUE(waitUntil([&] { return dialog->packageList()->count() > 0; }));
    EXPECT_EQ(dialog->packageList()->item(0)->text(), u"Qt"_s);
    // choose() is given a position in packages(), so the row is looked up by name. indexOf gives
    // -1 for a missing name, which the next line stops before it is used.
    const int sqlite = int(store->packages().indexOf(u"SQLite"_s));
    ASSERT_GE(sqlite, 0);
    dialog->choose(sqlite);
    ASSERT_NE(dialog->licenseView(), nullptr);
    EXPECT_EQ(dialog->licenseView()->title(), u"SQLite"_s);
    EXPECT_EQ(dialog->licenseView()->naviBar(), nullptr);
    // Row 0 is Qt, which has two licences and so two pages and a bar to move between them.
    dialog->choose(0);
    ASSERT_NE(dialog->licenseView()->naviBar(), nullptr);
    EXPECT_EQ(dialog->licenseView()->pageCount(), 2);
}

TEST_F(LicensesDialogTest, HoldingPreviousStepsBackEvery200MsThenTicksDoNothingUntilRelease) {
    QList<LicenseEntry> entries;
    for (int i = 0; i < 4; ++i) entries << licenseEntry({u"p"_s}, QString::number(i));
    auto* view = show(new LicenseView(entries));
    NaviBar* bar = view->naviBar();
    ASSERT_NE(bar, nullptr);
    // Starting from the last of the four pages gives the held button three steps to make, from 3
    // down to 0.
    view->animateTo(3);
    ASSERT_TRUE(waitUntil([&] { return view->currentPage() == 3; }));
    EXPECT_FALSE(bar->next()->isEnabled());
    EXPECT_TRUE(bar->previous()->isEnabled());

    press(bar->previous());
    // Holding for the long-press time turns the press into a repeat. After that, each repeat
    // interval goes back one page, and the wait in the loop lets the view arrive before the next
    // tick.
    clock.advance(Millis(NaviButton::longPressMs));
    EXPECT_TRUE(bar->previous()->isRepeating());
    for (int expected : {2, 1, 0}) {
        clock.advance(Millis(NaviButton::repeatMs));
        ASSERT_TRUE(waitUntil([&] { return view->currentPage() == expected; })) << expected;
    }
    // At the first page the action is gone: the ticks go on and do nothing.
    clock.advance(Millis(NaviButton::repeatMs * 3));
    // No page change is expected, so there is nothing to wait for. Settling gives a wrong step the
    // time to show before the page is checked.
    settle();
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_TRUE(bar->previous()->isRepeating());
    release(bar->previous());
    EXPECT_FALSE(bar->previous()->isRepeating());
    // The release also has to end the timer, or it would go on ticking with no button held.
    EXPECT_EQ(clock.pendingTimers(), 0);

    // A short press steps once.
    press(bar->next());
    // No clock time passes between press and release, so the hold never becomes a repeat.
    release(bar->next());
    ASSERT_TRUE(waitUntil([&] { return view->currentPage() == 1; }));
    // The page is checked again after settling, to show that no second step follows.
    settle();
    EXPECT_EQ(view->currentPage(), 1);
}

}  // namespace
