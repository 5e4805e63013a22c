// From process start to the first page and to the titles on screen, in the real program: the
// release build of host/tavelune, started with a home of its own, reporting its moments
// through TAVELUNE_STARTUP_TRACE (host/startup_trace.h). Three libraries: an empty one,
// 50,000 titles stored through the library's own import, and (with --folder) a real music
// folder that the program scans itself in a first start that is not counted, then finds
// again at each start. The library page with its titles tab is the page the program opens,
// as for a returning user (the change log already seen). "shown" is what the user sees: the
// frame holding the titles flushed to the display. Offscreen, and with --display also under
// that X display (a virtual one is started there when none runs: Xvfb), where the OpenGL
// driver and the window system take their share. Beside the program, the yardstick: an
// empty Qt Widgets window (startup_yardstick) measured the same way. Beside the wall time
// from the spawn, the program's CPU time (all its threads) when its titles are shown. Each
// figure is the median of the rounds, after one round that is not counted (it creates the
// database, scans the folder and warms the file cache).
//
//   build/release/bench/startup_bench [--rounds 5] [--titles 50000] [--folder DIR]
//                                     [--display :110] [--yardstick PATH]
//                                     [--program PATH [--program-env KEY=VALUE]...]...
//
// Several --program give a side-by-side run: each program has homes of its own, and every
// round starts each (library, program) pair once, in an order that rotates from round to
// round. --program-env applies to the --program before it (for example LD_LIBRARY_PATH
// pointing at that build's own libApp.so).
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

const char* const kMoments[] = {"main",       "application", "first-frame",
                                "first-page", "titles",      "shown"};

struct Program {
    QString path;
    QStringList env;
};

struct Options {
    int rounds = 5;
    int titles = 50'000;
    QString folder;
    QString display;
    QString yardstick = QStringLiteral(TAVELUNE_YARDSTICK);
    QList<Program> programs;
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

    // `folder`: the music folder, when the library is one.
    void writePreferences(const QString& folder = {}) const {
        QDir().mkpath(path(u"config/tavelune"_s));
        QDir().mkpath(path(u"runtime"_s));
        QFile::setPermissions(path(u"runtime"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile file(path(u"config/tavelune/preferences.json"_s));
        if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("no preferences file");
        // A returning user: the change log of this version was seen (else every start opens it).
        QJsonObject prefs{{u"selectedPageId"_s, u"localAudio"_s},
                          {u"localAudioIndex"_s, 0},
                          {u"kPatchNotesDisposed"_s, QStringLiteral(TAVELUNE_VERSION)},
                          {u"kSpecialNotesDisposed"_s, QStringLiteral(TAVELUNE_VERSION)}};
        if (!folder.isEmpty()) prefs.insert(u"directory"_s, folder);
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

std::vector<std::string> childEnvironment(const Home& home, const Program& program,
                                          const QStringList& platform) {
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
    QStringList extra = home.environment() + platform + program.env;
    for (const QString& entry : extra) {
        const qsizetype eq = entry.indexOf(u'=');
        env[entry.left(eq).toStdString()] = entry.mid(eq + 1).toStdString();
    }
    std::vector<std::string> out;
    for (const auto& [k, v] : env) out.push_back(k + "=" + v);
    return out;
}

// The CPU time the process has used so far, all its threads, in ms (clock ticks of
// /proc/PID/stat: 10 ms); -1 when unreadable.
double cpuMs(pid_t pid) {
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name (which may hold spaces) in parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return -1;
    const double ticks = fields[11].toDouble() + fields[12].toDouble();  // utime, stime
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// One start: the moments in ms from the spawn, read from the program's stderr, and "cpu" at
// the last. `limit`: how long the last moment may take (a first scan of a folder is long).
std::map<std::string, double> startOnce(const Home& home, const Program& prog,
                                        const QStringList& platform,
                                        std::chrono::seconds limit = std::chrono::seconds(60)) {
    const QString log = home.path(u"stderr.txt"_s);
    QFile::remove(log);
    const std::string program = prog.path.toStdString();
    const std::string logPath = log.toStdString();
    std::vector<std::string> env = childEnvironment(home, prog, platform);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    const auto start = SteadyClock::now();
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program);

    const long long startNs = std::chrono::nanoseconds(start.time_since_epoch()).count();
    std::map<std::string, double> moments;
    const char* last = "shown";
    bool exited = false;
    while (!moments.count(last)) {
        if (SteadyClock::now() - start > limit) break;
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
        if (moments.count(last)) moments["cpu"] = cpuMs(pid);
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
        throw std::runtime_error(std::string("no '") + last + "' moment in time");
    }
    return moments;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One library as one program finds it.
struct Case {
    QString name;
    const Program* program;
    std::shared_ptr<Home> home;
    QStringList platform;
    std::map<std::string, std::vector<double>> samples;
};

// A virtual X display at `display` when none runs there yet; ended by the destructor.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const QString& display) {
        const QString socket = u"/tmp/.X11-unix/X"_s + display.mid(display.indexOf(u':') + 1);
        if (QFile::exists(socket)) return;
        const std::string name = display.toStdString();
        char xvfb[] = "Xvfb";
        char screen[] = "-screen";
        char zero[] = "0";
        char size[] = "1920x1080x24";
        char nolisten[] = "-nolisten";
        char tcp[] = "tcp";
        std::string displayArg = name;
        char* argv[] = {xvfb, displayArg.data(), screen, zero, size, nolisten, tcp, nullptr};
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv, environ) != 0)
            throw std::runtime_error("cannot start Xvfb");
        for (int i = 0; i < 500 && !QFile::exists(socket); ++i) QThread::usleep(10000);
        if (!QFile::exists(socket)) throw std::runtime_error("Xvfb did not start");
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = 0;
};

void print(const Case& c) {
    std::printf("%-28s", qPrintable(c.name));
    for (const char* moment : kMoments) {
        const auto it = c.samples.find(moment);
        if (it == c.samples.end() || it->second.empty()) {
            std::printf(" %16s", "-");
            continue;
        }
        const auto [lo, hi] = std::minmax_element(it->second.begin(), it->second.end());
        std::printf(" %5.0f (%3.0f-%4.0f)", median(it->second), *lo, *hi);
    }
    const auto cpu = c.samples.find("cpu");
    if (cpu != c.samples.end() && !cpu->second.empty()) std::printf(" %9.0f", median(cpu->second));
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tavelune"_s);
    QCoreApplication::setOrganizationDomain(u"brimwell.org"_s);
    Options options;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--rounds"_s)
            options.rounds = args[i + 1].toInt();
        else if (args[i] == u"--titles"_s)
            options.titles = args[i + 1].toInt();
        else if (args[i] == u"--folder"_s)
            options.folder = QDir(args[i + 1]).absolutePath();
        else if (args[i] == u"--display"_s)
            options.display = args[i + 1];
        else if (args[i] == u"--yardstick"_s)
            options.yardstick = args[i + 1];
        else if (args[i] == u"--program"_s)
            options.programs.append(Program{args[i + 1], {}});
        else if (args[i] == u"--program-env"_s && !options.programs.isEmpty())
            options.programs.last().env << args[i + 1];
        else {
            std::fprintf(stderr, "unknown argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    if (options.programs.isEmpty())
        options.programs.append(Program{QStringLiteral(TAVELUNE_EXECUTABLE), {}});
    for (int p = 0; p < options.programs.size(); ++p)
        std::printf("program %d: %s %s\n", p, qPrintable(options.programs[p].path),
                    qPrintable(options.programs[p].env.join(u' ')));
    std::printf(
        "ms from the spawn, median (min-max) of %d rounds; cpu: the program's CPU ms when"
        " its titles are shown\n%-28s",
        options.rounds, "");
    for (const char* moment : kMoments) std::printf(" %16s", moment);
    std::printf(" %9s\n", "cpu");
    std::fflush(stdout);
    try {
        std::optional<VirtualDisplay> virtualDisplay;
        QList<QPair<QString, QStringList>> platforms{
            {u"offscreen"_s, {u"QT_QPA_PLATFORM=offscreen"_s}}};
        if (!options.display.isEmpty()) {
            virtualDisplay.emplace(options.display);
            platforms.append(
                {u"x11"_s, {u"QT_QPA_PLATFORM=xcb"_s, u"DISPLAY="_s + options.display}});
        }
        const Program yardstick{options.yardstick, {}};
        std::vector<Case> cases;
        auto addCase = [&](const QString& name, const Program* program,
                           std::shared_ptr<Home> home) {
            for (const auto& [platform, env] : platforms)
                cases.push_back(Case{name + u" "_s + platform, program, home, env, {}});
        };
        for (int p = 0; p < options.programs.size(); ++p) {
            const Program* program = &options.programs[p];
            const QString suffix =
                options.programs.size() > 1 ? u" #"_s + QString::number(p) : QString();
            auto empty = std::make_shared<Home>();
            empty->writePreferences();
            addCase(u"empty"_s + suffix, program, empty);

            auto big = std::make_shared<Home>();
            big->writePreferences();
            const auto t = SteadyClock::now();
            importLibrary(*big, options.titles);
            std::fprintf(stderr, "imported %d titles in %.1f s\n", options.titles,
                         std::chrono::duration<double>(SteadyClock::now() - t).count());
            addCase(QString::number(options.titles) + u" titles"_s + suffix, program, big);

            if (!options.folder.isEmpty()) {
                auto folder = std::make_shared<Home>();
                folder->writePreferences(options.folder);
                addCase(u"folder"_s + suffix, program, folder);
            }
        }
        auto bare = std::make_shared<Home>();
        bare->writePreferences();
        addCase(u"yardstick"_s, &yardstick, bare);
        // Not counted: the database made, the folder scanned, the files in the cache.
        for (Case& c : cases) {
            const auto t = SteadyClock::now();
            startOnce(*c.home, *c.program, c.platform, std::chrono::minutes(30));
            std::fprintf(stderr, "first start of %s: %.1f s\n", qPrintable(c.name),
                         std::chrono::duration<double>(SteadyClock::now() - t).count());
        }
        for (int r = 0; r < options.rounds; ++r) {
            for (size_t k = 0; k < cases.size(); ++k) {
                Case& c = cases[(k + size_t(r)) % cases.size()];
                for (const auto& [moment, ms] : startOnce(*c.home, *c.program, c.platform))
                    c.samples[moment].push_back(ms);
            }
        }
        for (const Case& c : cases) print(c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
