/*
 * Checks what the logger hands on at two ends: the LogRecord given to an installed sink, and the
 * level, category and text that reach Qt's message handler. Captured and QtMessages are scope
 * guards for these two ends; each changes process-wide state in its constructor and puts it back
 * in its destructor, so one test does not leak into the next. The Logger tests set the debug flag
 * first, directly or through QtMessages, because records come out only while it is on. A table
 * checks separately how a source path picks the category.
 */
#include "platform/logger.h"
#include "platform/log_categories.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/plugins/url_opener_plugin.h"

#include <QLoggingCategory>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The sink keeps a pointer to this object, so it must stay where it was built, and a second one
// alive at the same time would take over the sink.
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
    // The second argument tells creation from disposal; left out, it means created.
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
    // The message is taken from the exception's what(), and the final false comes out as the
    // record's useDebugPrint.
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

TEST(LogCategories, EachFolderReportsUnderItsOwnCategory) {
    // The folder must be judged by its place in the path: tests/host/ and tests/app/ contain known
    // folder names and still fall back to "tavelune".
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"/src/tavelune/app/podcasts/service/podcast_service.cpp", "tavelune.podcasts"},
        {"/src/tavelune/app/platform/async.h", "tavelune.platform"},
        {"/src/tavelune/app/local_audio/view/albums_view.cpp", "tavelune.local_audio"},
        // The shell's folder has the library's name.
        {"/src/tavelune/app/app/service_registry_setup.cpp", "tavelune.app"},
        {"/src/tavelune/app/app/settings_sections/radio_section.cpp", "tavelune.app"},
        {"/src/tavelune/host/main.cpp", "tavelune.host"},
        {"/src/tavelune/host/plugins/qt_file_selector.cpp", "tavelune.host"},
        // As a compiler cache passes them, relative to the build folder.
        {"../../app/radio/service/radio_service.cpp", "tavelune.radio"},
        {"app/custom_content/view/custom_content_page.cpp", "tavelune.custom_content"},
        // The tests' own folders, and anything else, report under the general one.
        {"/src/tavelune/tests/host/plugins_test.cpp", "tavelune"},
        {"/src/tavelune/tests/app/app_test.cpp", "tavelune"},
        {"/src/tavelune/app/unknown/x.cpp", "tavelune"},
        {"main.cpp", "tavelune"},
        {nullptr, "tavelune"},
    };
    for (const auto& [path, category] : cases)
        EXPECT_STREQ(LogCategories::forFile(path).categoryName(), category)
            << (path ? path : "null");
}

// What reaches Qt's message handler while the object lives.
struct QtMessages {
    struct Message {
        QtMsgType type;
        QString category;
        QString text;
    };
    // Qt takes a plain function pointer as handler, so the lambda cannot capture and finds the
    // list through this static. Only one QtMessages may live at a time.
    static inline std::vector<Message>* current = nullptr;
    std::vector<Message> messages;
    QtMessageHandler previous;
    QtMessages() {
        // Set before the handler goes in, since a message may arrive as soon as it is installed.
        current = &messages;
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
                current->push_back({type, QString::fromLatin1(context.category), text});
            });
        Logger::setDebugBuild(true);
    }
    ~QtMessages() {
        // The handler goes first: it dereferences `current`, which is null from the next line on.
        qInstallMessageHandler(previous);
        current = nullptr;
        QLoggingCategory::setFilterRules({});
        Logger::restoreDefaults();
    }
};

TEST(Logger, WritesThroughTheCallersCategoryAtItsLevelAndFollowsTheLoggingRules) {
    // With an opener registered, open() would not take the path that logs the warning counted
    // below.
    ASSERT_FALSE(PlatformPlugins::instance().has<UrlOpenerPlugin>());
    QtMessages qt;
    // A warning from platform/ and lines of every level from here.
    UrlOpenerPlugin::open(QUrl(u"https://example.org"_s));
    Logger::o(u"Page"_s);
    Logger::i(u"step"_s);
    Logger::e(u"broken"_s, u"Page"_s);
    ASSERT_EQ(qt.messages.size(), 4u);
    EXPECT_EQ(qt.messages[0].type, QtWarningMsg);
    EXPECT_EQ(qt.messages[0].category, u"tavelune.platform"_s);
    EXPECT_EQ(qt.messages[0].text,
              u"[warning] UrlOpenerPlugin: No URL opener, not opened: https://example.org"_s);
    EXPECT_EQ(qt.messages[1].type, QtDebugMsg);
    EXPECT_EQ(qt.messages[2].type, QtInfoMsg);
    EXPECT_EQ(qt.messages[3].type, QtCriticalMsg);
    for (qsizetype i = 1; i < 4; ++i) EXPECT_EQ(qt.messages[i].category, u"tavelune"_s);

    qt.messages.clear();
    // Of the three calls that follow, the first rule drops the platform warning and the second
    // drops the debug line from o(), which leaves the info line alone.
    QLoggingCategory::setFilterRules(u"tavelune.platform.warning=false\ntavelune.debug=false"_s);
    UrlOpenerPlugin::open(QUrl(u"https://example.org"_s));
    Logger::o(u"Page"_s);
    Logger::i(u"step"_s);
    ASSERT_EQ(qt.messages.size(), 1u);
    EXPECT_EQ(qt.messages[0].text, u"[info] step"_s);
}

TEST(Logger, ARecordCarriesTheCategoryOfItsFolder) {
    Captured c;
    Logger::setDebugBuild(true);
    UrlOpenerPlugin::open(QUrl(u"https://example.org"_s));
    Logger::i(u"here"_s);
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_STREQ(c.records[0].category, "tavelune.platform");
    EXPECT_STREQ(c.records[1].category, "tavelune");
}

}  // namespace
