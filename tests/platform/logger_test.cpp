#include "platform/logger.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Captured {
    std::vector<LogRecord> records;
    Captured() {
        Logger::setSink([this](const LogRecord& r) { records.push_back(r); });
    }
    ~Captured() { Logger::restoreDefaults(); }
};

TEST(Logger, ObjectInfoFormsInstanceCreatedOrDisposed) {
    Captured c;
    Logger::setDebugBuild(true);
    Logger::o(u"PlayerService"_s);
    Logger::o(u"PlayerService"_s, false);
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[0].message, u"Instance created"_s);
    EXPECT_EQ(c.records[1].message, u"Instance disposed"_s);
    for (const auto& r : c.records) {
        EXPECT_EQ(r.type, ReportType::objectInfo);
        EXPECT_EQ(r.tag, u"PlayerService"_s);
    }
}

TEST(Logger, InfoWithoutTagHasEmptyTagAndErrorsKeepTheirFlags) {
    Captured c;
    Logger::setDebugBuild(true);
    Logger::i(u"hello"_s);
    Logger::e(std::runtime_error("boom"), u"Feed"_s, {}, false);
    Logger::w(u"careful"_s, u"Db"_s, u"trace"_s);
    ASSERT_EQ(c.records.size(), 3u);
    EXPECT_TRUE(c.records[0].tag.isEmpty());
    EXPECT_EQ(c.records[0].type, ReportType::info);
    EXPECT_EQ(c.records[1].message, u"boom"_s);
    EXPECT_FALSE(c.records[1].useDebugPrint);
    EXPECT_EQ(c.records[2].type, ReportType::warning);
    EXPECT_EQ(c.records[2].trace, u"trace"_s);
}

TEST(Logger, ReleaseBuildEmitsNothing) {
    Captured c;
    Logger::setDebugBuild(false);
    Logger::e(u"x"_s);
    Logger::w(u"x"_s);
    Logger::i(u"x"_s);
    Logger::o(u"x"_s);
    Logger::fe(u"x"_s);
    EXPECT_TRUE(c.records.empty());
}

}  // namespace
