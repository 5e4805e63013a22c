/*
 * Checks that ExternalPathService passes path requests on to the dialogs registered in
 * PlatformPlugins and hands their answers back unchanged. One fake object plays both dialog
 * plugins. The single test depends on its order: ask with nothing registered, register the fake,
 * ask while it has no answers, fill them in, ask again, then empty the registry.
 */
#include "external_path/service/external_path_service.h"
#include "platform/async.h"
#include "platform/plugins/file_picker_plugin.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/platform_plugins.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The host's dialogs, answered by the test. Each answer is returned as a copy: a task's
// co_return of a member moves out of it.
class AnsweringDialogs : public FileSelectorPlugin, public FilePickerPlugin {
public:
    std::optional<QString> folder;
    std::optional<QString> file;
    QStringList answers;
    QCoro::Task<std::optional<QString>> getDirectoryPath(QString) override {
        auto chosen = folder;
        co_return chosen;
    }
    QCoro::Task<std::optional<QString>> pickFile() override {
        auto chosen = file;
        co_return chosen;
    }
    QCoro::Task<QStringList> pickFiles() override {
        auto chosen = answers;
        co_return chosen;
    }
};

TEST(ExternalPathServiceTest, AnswersComeFromTheHostsDialogsAndAMissingDialogFails) {
    ExternalPathService paths;
    auto& plugins = PlatformPlugins::instance();
    // Has to run before the registrations below, since the exception depends on the registry
    // holding no dialog.
    EXPECT_THROW(awaitSync(paths.getPathOfDirectory()), PlatformPluginMissingException);

    auto dialogs = std::make_shared<AnsweringDialogs>();
    plugins.registerPlugin<FileSelectorPlugin>(u"file_selector"_s, dialogs);
    plugins.registerPlugin<FilePickerPlugin>(u"file_picker"_s, dialogs);
    // The fake has no answers yet: choosing nothing comes back as an empty result, not as an
    // exception.
    EXPECT_EQ(awaitSync(paths.getPathOfDirectory()), std::nullopt);
    EXPECT_EQ(awaitSync(paths.getPathOfFile()), std::nullopt);
    EXPECT_TRUE(awaitSync(paths.getPathsOfFiles()).isEmpty());

    dialogs->folder = u"/music"_s;
    dialogs->file = u"/music/a <b>.opml"_s;
    dialogs->answers = {u"/covers/1.jpg"_s, u"/covers/2.png"_s};
    EXPECT_EQ(awaitSync(paths.getPathOfDirectory()), dialogs->folder);
    EXPECT_EQ(awaitSync(paths.getPathOfFile()), dialogs->file);
    EXPECT_EQ(awaitSync(paths.getPathsOfFiles()), dialogs->answers);
    // The registry is a singleton that outlives this test, so the fake must not stay in it.
    plugins.reset();
}

}  // namespace
