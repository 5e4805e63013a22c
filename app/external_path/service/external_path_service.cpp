/*
 * Forwards each request to the dialog plugin found at the time of the call and hands its answer
 * back unchanged, so a cancelled dialog reads just as the plugin reports it.
 */
#include "external_path/service/external_path_service.h"

#include "platform/plugins/file_picker_plugin.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/platform_plugins.h"

QCoro::Task<std::optional<QString>> ExternalPathService::getPathOfDirectory(
    QString startDirectory) {
    // Held in a local, so it stays in the coroutine frame until the dialog has answered.
    auto selector = PlatformPlugins::instance().get<FileSelectorPlugin>();
    auto choosing = selector->getDirectoryPath(std::move(startDirectory));
    co_return co_await std::move(choosing);
}

QCoro::Task<std::optional<QString>> ExternalPathService::getPathOfFile() {
    auto picker = PlatformPlugins::instance().get<FilePickerPlugin>();
    auto choosing = picker->pickFile();
    co_return co_await std::move(choosing);
}

QCoro::Task<QStringList> ExternalPathService::getPathsOfFiles() {
    auto picker = PlatformPlugins::instance().get<FilePickerPlugin>();
    auto choosing = picker->pickFiles();
    co_return co_await std::move(choosing);
}
