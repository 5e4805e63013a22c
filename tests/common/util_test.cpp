#include "common/util/failed_image_urls.h"
#include "common/util/persistence_utils.h"
#include "common/util/result.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/standard_dirs.h"
#include "support/registered.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class FailedImageUrlsTest : public ::testing::Test {
protected:
    // Failures are kept statically, so one test's series would otherwise count towards the next.
    void SetUp() override { FailedImageUrls::clear(); }
    void TearDown() override { FailedImageUrls::clear(); }
    ManualClock clock;
    Registered<Clock> clockRegistration{clock};
    const QString url = u"https://img.test/a.png"_s;
};

TEST_F(FailedImageUrlsTest, FailedFromTheThirdFailureOfASeries) {
    FailedImageUrls::add(url);
    clock.advance(1s);
    FailedImageUrls::add(url);
    EXPECT_FALSE(FailedImageUrls::contains(url));
    clock.advance(300s);  // exactly 300 s apart still continues the series
    // The failures fall at seconds 0, 1 and 301. The gap is measured from the previous failure,
    // not from the start of the series.
    FailedImageUrls::add(url);
    EXPECT_TRUE(FailedImageUrls::contains(url));
    clock.advance(300s);
    EXPECT_TRUE(FailedImageUrls::contains(url));
    EXPECT_FALSE(FailedImageUrls::contains(u"https://img.test/other.png"_s));
}

TEST_F(FailedImageUrlsTest, AGapOfMoreThan300SecondsRestartsTheSeries) {
    for (int i = 0; i < 3; ++i) FailedImageUrls::add(url);
    clock.advance(301s);
    FailedImageUrls::add(url);  // count back to 1
    EXPECT_FALSE(FailedImageUrls::contains(url));
    FailedImageUrls::add(url);
    EXPECT_FALSE(FailedImageUrls::contains(url));
    FailedImageUrls::add(url);
    EXPECT_TRUE(FailedImageUrls::contains(url));
}

TEST_F(FailedImageUrlsTest, ContainsForgetsOldEntries) {
    for (int i = 0; i < 3; ++i) FailedImageUrls::add(url);
    clock.advance(301s);
    // The lookup comes before any new failure, so it has to judge the age itself: 301 seconds is
    // one too many.
    EXPECT_FALSE(FailedImageUrls::contains(url));
    // Forgotten: the next two failures are not enough.
    FailedImageUrls::add(url);
    FailedImageUrls::add(url);
    EXPECT_FALSE(FailedImageUrls::contains(url));
    // An empty address is not recorded: three failures in a row would mark any other address as
    // failed.
    FailedImageUrls::add(u""_s);
    FailedImageUrls::add(u""_s);
    FailedImageUrls::add(u""_s);
    EXPECT_FALSE(FailedImageUrls::contains(u""_s));
}

// Every directory in one folder.
class WorkingDirRootedDirs : public StandardDirs {
public:
    explicit WorkingDirRootedDirs(QString root) : root_(std::move(root)) {}
    QString library() const override { return QDir(root_).filePath(u"library"_s); }

private:
    QString root_;
};

class WorkingDir : public ::testing::Test {
protected:
    void TearDown() override {
        // The test's temporary folder is already deleted here, so a remembered path would point to
        // nothing.
        forgetWorkingDir();
        ServiceRegistry::instance().remove<StandardDirs>();
    }
    static void rootDirsIn(const QString& root) {
        ServiceRegistry::instance().registerInstance<StandardDirs>(
            std::make_shared<WorkingDirRootedDirs>(root));
    }
};

TEST_F(WorkingDir, CreatedOnceAndRemembered) {
    QTemporaryDir root;
    rootDirsIn(root.path());
    // Drops a path an earlier caller may have left, so the next call must ask the folder provider
    // just registered.
    forgetWorkingDir();
    const QString dir = getWorkingDir();
    // Compared while the first root is still registered; after the switch below, library() gives a
    // different path.
    EXPECT_EQ(dir, QDir(StandardDirs::instance().library()).filePath(u"tavelune"_s));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    // Remembered even after the platform's answer changes.
    QTemporaryDir other;
    rootDirsIn(other.path());
    EXPECT_EQ(getWorkingDir(), dir);
    forgetWorkingDir();
}

TEST_F(WorkingDir, AFailureIsReportedAndNotRemembered) {
    QTemporaryDir root;
    // A file where the library folder should be: nothing can be created below it.
    QFile blocker(root.filePath(u"library"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    rootDirsIn(root.path());
    forgetWorkingDir();
    EXPECT_THROW(getWorkingDir(), WorkingDirException);
    ASSERT_TRUE(QFile::remove(root.filePath(u"library"_s)));
    // No forgetWorkingDir() comes before this call on purpose: it succeeds only if the failure
    // above was not remembered.
    EXPECT_TRUE(QFileInfo(getWorkingDir()).isDir());
    forgetWorkingDir();
}

TEST(Result, TellsTheVariantsApart) {
    Result<int> ok = Success<int>{5};
    // A success may carry no value, which must stay distinct from a failure.
    Result<int> none = Success<int>{};
    Result<int> failed = Failure<std::exception_ptr>{
        std::make_exception_ptr(std::runtime_error("AdaptiveModal canceled"))};
    EXPECT_EQ(std::get<Success<int>>(ok).value, 5);
    EXPECT_FALSE(std::get<Success<int>>(none).value);
    EXPECT_TRUE(std::holds_alternative<Failure<std::exception_ptr>>(failed));
}

}  // namespace
