/*
 * Assembles a working download stack for tests: a real DownloadService and HTTP client talk to a
 * loopback server, while an in-memory index and a scripted folder dialog take the other places.
 * SetUp stores the downloads folder in the settings, registers the dialog, the service and the
 * index in process-wide registries, and creates the state scope last, so that providers read
 * through it find them. TearDown drops the scope before it clears the registries. Tests hold the
 * same index, chooser and settings objects that were registered or handed to the service, so they
 * can both steer a run and inspect its result.
 */
#pragma once

#include "common/data/preference_keys.h"
#include "external_path/service/external_path_service.h"
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/platform_plugins.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "podcasts/manager/download_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"
#include "podcasts/service/download_index.h"
#include "podcasts/service/download_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"
#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

// The downloads index and its rows, in memory: what the downloads record and delete.
class FakeDownloadIndex : public DownloadIndex {
public:
    struct Row {
        QString feedUrl, filePath, url;
    };
    QList<Row> rows;
    int removeAllCalls = 0;

    QCoro::Task<void> addDownload(QString feedUrl, QString filePath, QString url) override {
        // The url is the key: a second add for a known url is ignored, and the first row keeps its
        // path.
        if (!find(url)) rows.append({feedUrl, filePath, url});
        co_return;
    }
    QCoro::Task<void> removeDownload(QString, QString url) override {
        if (const Row* row = find(url)) {
            // The file goes before the row, because `row` points into the list and dangles once
            // removeIf has run. A url without a row changes nothing.
            QFile::remove(row->filePath);
            rows.removeIf([&url](const Row& r) { return r.url == url; });
        }
        co_return;
    }
    QCoro::Task<void> removeAllDownloads() override {
        ++removeAllCalls;
        for (const Row& row : rows) QFile::remove(row.filePath);
        rows.clear();
        co_return;
    }
    QCoro::Task<void> loadDownloads() override { co_return; }
    // A row alone is not enough: when its file has gone from disk the episode counts as not
    // downloaded, although the row stays.
    std::optional<QString> getDownloadPath(const std::optional<Audio>& audio) override {
        if (!audio || !audio->url()) return std::nullopt;
        const Row* row = find(*audio->url());
        if (!row || !QFile::exists(row->filePath)) return std::nullopt;
        return row->filePath;
    }

private:
    // Gives null when no row has the url. The pointer leads into `rows`, so it must not be used
    // after the list changes.
    const Row* find(const QString& url) const {
        for (const Row& row : rows)
            if (row.url == url) return &row;
        return nullptr;
    }
};

// The folder dialog, answering what the test set.
class AnsweringFolderChooser : public FileSelectorPlugin {
public:
    // nullopt, the initial value, plays a cancelled dialog.
    std::optional<QString> answer;
    int asked = 0;
    QCoro::Task<std::optional<QString>> getDirectoryPath(QString) override {
        ++asked;
        co_return answer;
    }
};

// A downloads folder in a temporary folder, the download service over a real HTTP client, a
// fake index, a folder dialog, and a state scope; a loopback server stands for the hosts.
class DownloadTest : public ::testing::Test {
protected:
    LocalizationScope l10n{QStringList{u"en"_s}};
    QTemporaryDir tmp;
    // Uses `tmp`, so it must stay declared after it. This is a path only: a test that puts files
    // here before any download has to create the folder itself.
    QString folder = tmp.filePath(u"downloads"_s);
    LoopbackHttpServer server;
    std::shared_ptr<SettingsService> settings;
    std::shared_ptr<QNetworkAccessManager> http = std::make_shared<QNetworkAccessManager>();
    std::shared_ptr<FakeDownloadIndex> index = std::make_shared<FakeDownloadIndex>();
    std::shared_ptr<AnsweringFolderChooser> chooser = std::make_shared<AnsweringFolderChooser>();
    std::shared_ptr<DownloadService> service;
    std::unique_ptr<StateScope> scope;

    void SetUp() override {
        auto store = awaitSync(PreferencesStore::load(tmp.filePath(u"preferences.json"_s)));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        // Stored before the service is built, so the service never meets settings that lack the
        // temporary folder.
        awaitSync(settings->setValue(PreferenceKeys::downloadsCustomDir, folder));
        PlatformPlugins::instance().registerPlugin<FileSelectorPlugin>(u"file_selector"_s, chooser);
        // A copy typed as the interface: the lambda below then returns the pointer type of the
        // interface and shares ownership without capturing the fixture.
        std::shared_ptr<DownloadIndex> asIndex = index;
        service =
            std::make_shared<DownloadService>(std::make_shared<ExternalPathService>(), settings,
                                              http, nullptr, [asIndex] { return asIndex; });
        auto& registry = ServiceRegistry::instance();
        registry.registerInstance(service);
        // The explicit type registers the fake under its interface; deduction would pick
        // FakeDownloadIndex.
        registry.registerInstance<DownloadIndex>(index);
        scope = std::make_unique<StateScope>(std::vector<StateObserver*>{});
    }
    void TearDown() override {
        // The scope goes first, while the services its state may still use are registered. The
        // registries outlive a test, so anything left in them would leak into the next one.
        scope.reset();
        ServiceRegistry::instance().reset();
        PlatformPlugins::instance().remove<FileSelectorPlugin>();
    }

    // Episodes made here differ in path and title alone; they share one feed url, one show name
    // and one publication date.
    Audio episode(const QString& path, const QString& title = u"Ep 1"_s) const {
        return Audio({.url = server.url(path).toString(),
                      .audioType = AudioType::podcast,
                      .title = title,
                      .durationMs = 1000.0,
                      .feedUrl = server.url(u"/feed.xml"_s).toString(),
                      .copyright = u"Show"_s,
                      .publicationDate = 1700000000000});
    }

    // Every entry of the downloads folder, hidden ones too.
    QStringList folderEntries() const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }

    DownloadManager& downloads() { return scope->read(downloadManagerProvider); }

    // Waits until the episode's manager holds data again.
    static bool settled(PodcastEpisodeDownloadManager& m) {
        // Data alone does not count while a run is still going, hence the second condition. The
        // wait is bounded at ten seconds.
        return waitUntil([&m] { return m.state().isData() && !m.isRunning(); },
                         std::chrono::seconds(10));
    }
};

// Byte i is (i * 131 + i / 4096) mod 256. The first term repeats every 256 bytes, so the second
// shifts each 4096-byte block by one: byte 0 is 0, byte 4096 is 1. Two neighbouring blocks
// therefore differ, and a block stored twice or at the wrong place shows in a comparison. The
// whole pattern repeats after 1 MiB.
inline QByteArray downloadBody(qint64 size) {
    QByteArray body(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i) body[i] = char((i * 131 + i / 4096) & 0xff);
    return body;
}
