// An episode download of 200 MiB from a loopback server: the rate and how far the process's
// resident memory rises above where it started. The body streams to disk, so the rise stays
// flat whatever the size.
#include "external_path/service/external_path_service.h"
#include "platform/async.h"
#include "podcasts/service/download_service.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/preference_keys.h"
#include "settings/service/preferences_store.h"
#include "settings/service/settings_service.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <fstream>
#include <future>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kBodyBytes = 200LL * 1024 * 1024;

// Kilobytes of a /proc/self/status line ("VmHWM", "VmRSS").
long statusKiB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return 0;
}

// Starts counting the peak resident size afresh.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// One HTTP answer of kBodyBytes per connection, written as fast as the client reads, on its own
// thread so that the client's thread only downloads.
class StreamingServer {
public:
    StreamingServer() {
        std::promise<quint16> port;
        auto ready = port.get_future();
        thread_.reset(QThread::create([this, &port] { serve(port); }));
        thread_->start();
        port_ = ready.get();
    }
    ~StreamingServer() {
        thread_->quit();
        thread_->wait();
    }
    QString url() const { return u"http://127.0.0.1:%1/episode.mp3"_s.arg(port_); }

private:
    void serve(std::promise<quint16>& port) {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        const QByteArray piece(256 * 1024, 'a');
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, piece] {
            QTcpSocket* socket = server.nextPendingConnection();
            auto sent = std::make_shared<qint64>(-1);
            auto feed = [socket, sent, piece] {
                while (*sent >= 0 && *sent < kBodyBytes && socket->bytesToWrite() < 1024 * 1024) {
                    const qint64 n = std::min<qint64>(piece.size(), kBodyBytes - *sent);
                    socket->write(piece.constData(), n);
                    *sent += n;
                }
                if (*sent == kBodyBytes && socket->bytesToWrite() == 0)
                    socket->disconnectFromHost();
            };
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, sent, feed] {
                if (*sent >= 0 || !socket->readAll().contains("\r\n\r\n")) return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nContent-Length: " +
                              QByteArray::number(kBodyBytes) + "\r\nConnection: close\r\n\r\n");
                *sent = 0;
                feed();
            });
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, feed);
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        port.set_value(server.serverPort());
        QEventLoop loop;  // until the thread's quit
        loop.exec();
    }

    std::unique_ptr<QThread> thread_;
    quint16 port_ = 0;
};

void BM_Download200MiB(benchmark::State& state) {
    QTemporaryDir dir;
    auto store = awaitSync(PreferencesStore::load(dir.filePath(u"preferences.json"_s)));
    auto settings =
        awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
    awaitSync(settings->setValue(PreferenceKeys::downloadsCustomDir, dir.filePath(u"downloads"_s)));
    DownloadService service(std::make_shared<ExternalPathService>(), settings,
                            std::make_shared<QNetworkAccessManager>(), nullptr,
                            [] { return std::shared_ptr<DownloadIndex>(); });
    StreamingServer server;
    long rise = 0;
    for (auto _ : state) {
        const long before = statusKiB("VmRSS");
        resetPeak();
        const auto path = awaitSync(service.download({}, {}, u"episode.mp3"_s, server.url()));
        rise = std::max(rise, statusKiB("VmHWM") - before);
        if (!path || QFileInfo(*path).size() != kBodyBytes)
            state.SkipWithError("incomplete download");
        if (path) QFile::remove(*path);
    }
    state.SetBytesProcessed(state.iterations() * kBodyBytes);
    state.counters["peak_rss_rise_MiB"] = double(rise) / 1024.0;
}
BENCHMARK(BM_Download200MiB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
