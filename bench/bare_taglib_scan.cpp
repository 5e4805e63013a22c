// The practical limit of a library scan: a program of its own that links TagLib and nothing
// else, lists a folder and opens every audio file with TagLib's FileRef on all cores it may
// run on, reading the basic tag, the property map and the duration. scan_bench runs it next
// to our scan; it can also be run by itself:
//
//   build/release/bench/bare_taglib_scan FOLDER
//
// Prints one line: files=N ms=WALL cpu_ms=CPU minflt=FAULTS hwm_kib=PEAK (the time from
// before the listing to the last file read; faults and CPU over the same span).
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sched.h>
#include <sys/resource.h>

namespace {

bool isAudio(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    if (ext.empty()) return false;
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    static const char* const kAudio[] = {".mp3", ".flac", ".ogg", ".oga",  ".opus", ".m4a",
                                         ".mp4", ".wav",  ".aif", ".aiff", ".wma",  ".asf",
                                         ".ape", ".mpc",  ".wv",  ".spx",  ".tta"};
    for (const char* e : kAudio) {
        if (ext == e) return true;
    }
    return false;
}

long peakKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

double cpuMs(const rusage& u) {
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1])) {
        if (entry.is_regular_file() && !entry.is_symlink() && isAudio(entry.path()))
            files.push_back(entry.path().string());
    }

    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const int threads = sched_getaffinity(0, sizeof(cpus), &cpus) == 0
                            ? std::max(1, CPU_COUNT(&cpus))
                            : int(std::thread::hardware_concurrency());
    std::atomic<size_t> next{0};
    std::atomic<long> checksum{0};
    auto work = [&] {
        long sum = 0;
        for (size_t i; (i = next.fetch_add(1)) < files.size();) {
            TagLib::FileRef ref(files[i].c_str(), true, TagLib::AudioProperties::Average);
            if (ref.isNull()) continue;
            sum +=
                ref.tag()->title().size() + ref.tag()->artist().size() + ref.tag()->album().size();
            sum += long(ref.file()->properties().size());
            if (ref.audioProperties()) sum += ref.audioProperties()->lengthInMilliseconds();
        }
        checksum += sum;
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    getrusage(RUSAGE_SELF, &after);
    std::printf("files=%zu ms=%.1f cpu_ms=%.1f minflt=%ld hwm_kib=%ld threads=%d checksum=%ld\n",
                files.size(), ms, cpuMs(after) - cpuMs(before), after.ru_minflt - before.ru_minflt,
                peakKib(), threads, checksum.load());
    return 0;
}
