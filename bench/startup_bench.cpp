// From process start to the first page and to the first titles, in the real program: the
// release build of host/tavelune, started offscreen with a home of its own, reporting its
// moments through TAVELUNE_STARTUP_TRACE (host/startup_trace.h). Two libraries: an empty one,
// and 50,000 titles stored through the library's own import. The library page with its titles
// tab is the page the program opens. Each figure is the median of the rounds, after one
// round that is not counted (it creates the database and warms the file cache).
//
//   build/release/bench/startup_bench [--rounds 7] [--titles 50000] [--program PATH]
//                                     [--program-env KEY=VALUE]...
//
// --program and --program-env compare another build of the program (for example a copy with
// LD_LIBRARY_PATH pointing at its own libApp.so).
#include "common/persistence/database.h"
#include "common/persistence/database_module.h"
#include "local_audio/persistence/library_import_dao.h"
#include "platform/async.h"
#include "support/synthetic_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Qt::StringLiterals;

namespace {

using SteadyClock = std::chrono::steady_clock;

const char* const kMoments[] = {"main", "application", "first-frame", "first-page", "titles"};

struct Options {
    int rounds = 7;
    int titles = 50'000;
    QString program = QStringLiteral(TAVELUNE_EXECUTABLE);
    QStringList programEnv;
};

// The home of one library: preferences that open the library page at its titles tab.
struct Home {
    QTemporaryDir dir;
    QString path(const QString& sub) const { return dir.path() + u"/"_s + sub; }

    QStringList environment() const {
        return {u"HOME="_s + dir.path(), u"XDG_CONFIG_HOME="_s + path(u"config"_s),
                u"XDG_DATA_HOME="_s + path(u"data"_s), u"XDG_CACHE_HOME="_s + path(u"cache"_s),
                u"XDG_RUNTIME_DIR="_s + path(u"runtime"_s)};
    }

    void apply() const {
        for (const QString& entry : environment()) {
            const auto pair = entry.split(u'=');
            qputenv(pair[0].toUtf8(), pair.mid(1).join(u'=').toUtf8());
        }
    }

    void writePreferences() const {
        QDir().mkpath(path(u"config/tavelune"_s));
        QDir().mkpath(path(u"runtime"_s));
        QFile::setPermissions(path(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile file(path(u"config/tavelune/preferences.json"_s));
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("no preferences file");
        const QJsonObject prefs{{u"selectedPageId"_s, u"localAudio"_s}, {u"localAudioIndex"_s, 0}};
        file.write(QJsonDocument(prefs).toJson());
    }
};

// `count` titles through the import a scan ends with: 10 an album, 5 albums an artist.
void importLibrary(const Home& home, int count) {
    home.apply();
    auto db = DatabaseModule::database();
    LibraryImportDao dao(db);
    QList<Audio> audios;
    audios.reserve(count);
    for (int i = 0; i < count; ++i) audios.append(Audio(SyntheticLibrary::title(i)));
    awaitSync(dao.replaceLibrary(audios));
    if (awaitSync(dao.getTrackCount()) != count) throw std::runtime_error("the import lost titles");
}

std::vector<std::string> childEnvironment(const Home& home, const Options& options) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const auto eq = entry.find('=');
        if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    // No session bus: the notifier and the media session fall back, as on a bare desktop.
    env.erase("DBUS_SESSION_BUS_ADDRESS");
    // Moved in as strings: g++ 12 warns falsely (-Wrestrict) on assigning short literals.
    if (!env.count("QT_QPA_PLATFORM")) env["QT_QPA_PLATFORM"] = std::string("offscreen");
    env["TAVELUNE_STARTUP_TRACE"] = std::string("1");
    QStringList extra = home.environment() + options.programEnv;
    for (const QString& entry : extra) {
        const qsizetype eq = entry.indexOf(u'=');
        env[entry.left(eq).toStdString()] = entry.mid(eq + 1).toStdString();
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
}

// One start: the moments in ms from the spawn, read from the program's stderr.
std::map<std::string, double> startOnce(const Home& home, const Options& options, bool waitTitles) {
    const QString log = home.path(u"stderr.txt"_s);
    QFile::remove(log);
    const std::string program = options.program.toStdString();
    const std::string logPath = log.toStdString();
    std::vector<std::string> env = childEnvironment(home, options);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const auto start = SteadyClock::now();
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program);

    const long long startNs = std::chrono::nanoseconds(start.time_since_epoch()).count();
    std::map<std::string, double> moments;
    const char* last = waitTitles ? "titles" : "first-page";
    bool exited = false;
    while (!moments.count(last)) {
        if (SteadyClock::now() - start > std::chrono::seconds(60)) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        QThread::usleep(2000);
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly)) continue;
        while (!file.atEnd()) {
            const QList<QByteArray> parts = file.readLine().trimmed().split(' ');
            if (parts.size() == 3 && parts[0] == "tavelune-startup")
                moments[parts[1].toStdString()] = double(parts[2].toLongLong() - startNs) / 1e6;
        }
    }
    if (!exited) {
        // SIGTERM closes the window the usual way; the program saves its state and ends.
        kill(pid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            QThread::usleep(10000);
        }
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    if (!moments.count(last)) {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        std::fprintf(stderr, "%s\n", file.readAll().right(4000).constData());
        throw std::runtime_error(std::string("no '") + last + "' moment within 60 s");
    }
    return moments;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void run(const char* name, const Home& home, const Options& options) {
    startOnce(home, options, true);  // not counted
    std::map<std::string, std::vector<double>> samples;
    for (int r = 0; r < options.rounds; ++r)
        for (const auto& [moment, ms] : startOnce(home, options, true)) samples[moment].push_back(ms);
    std::printf("%-14s", name);
    for (const char* moment : kMoments) {
        const auto& s = samples[moment];
        if (s.empty()) {
            std::printf(" %12s", "-");
            continue;
        }
        const auto [lo, hi] = std::minmax_element(s.begin(), s.end());
        std::printf(" %5.0f (%3.0f-%4.0f)", median(s), *lo, *hi);
    }
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tavelune"_s);
    QCoreApplication::setOrganizationDomain(u"brimwell.org"_s);
    Options options;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--rounds"_s) options.rounds = args[i + 1].toInt();
        else if (args[i] == u"--titles"_s) options.titles = args[i + 1].toInt();
        else if (args[i] == u"--program"_s) options.program = args[i + 1];
        else if (args[i] == u"--program-env"_s) options.programEnv << args[i + 1];
        else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    std::printf("%s\nms from the spawn, median (min-max) of %d rounds\n%-14s", qPrintable(options.program),
                options.rounds, "");
    for (const char* moment : kMoments) std::printf(" %16s", moment);
    std::printf("\n");
    try {
        Home empty;
        empty.writePreferences();
        run("empty", empty, options);
        Home big;
        big.writePreferences();
        const auto t = SteadyClock::now();
        importLibrary(big, options.titles);
        std::fprintf(stderr, "imported %d titles in %.1f s\n", options.titles,
                     std::chrono::duration<double>(SteadyClock::now() - t).count());
        run(qPrintable(QString::number(options.titles) + u" titles"_s), big, options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
