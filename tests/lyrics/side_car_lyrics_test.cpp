#include "lyrics/service/local_lyrics_service.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One side-car read on a thread of its own, so that a read that never ends fails the test
// instead of hanging it.
struct SideCarRead {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<LyricsAndArtResult> result;
    QString error;
};

std::shared_ptr<SideCarRead> readSideCar(const QString& audioPath) {
    auto read = std::make_shared<SideCarRead>();
    std::thread([read, audioPath] {
        std::optional<LyricsAndArtResult> result;
        QString error;
        try {
            result = LocalLyricsService().parseLocalLyrics(audioPath, std::nullopt);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        std::lock_guard lock(read->mutex);
        read->result = std::move(result);
        read->error = error;
        read->finished = true;
        read->done.notify_all();
    }).detach();
    return read;
}

// The side-car cap, LocalLyricsService::maxSideCarBytes.
constexpr qint64 sideCarCap = 4 * 1024 * 1024;

bool sideCarReadEnds(SideCarRead& read) {
    std::unique_lock lock(read.mutex);
    return read.done.wait_for(lock, std::chrono::seconds(5), [&] { return read.finished; });
}

}  // namespace

// What is no plain file of a sane size is no lyrics, logged, and never holds the worker: a
// pipe would block the read for ever, a link to /dev/zero would grow without end.
TEST(SideCarLyrics, NoPlainFileOrTooLargeIsNoLyrics) {
    QTemporaryDir dir;
    const QString audio = dir.filePath(u"song.flac"_s);
    const QString lrc = dir.filePath(u"song.lrc"_s);
    const QByteArray lrcName = QFile::encodeName(lrc);
    QFile real(dir.filePath(u"real.lrc"_s));
    ASSERT_TRUE(real.open(QIODevice::WriteOnly));
    real.write("[00:01.00]One\n[00:02.00]Two\n");
    real.close();

    struct Case {
        const char* name;
        std::function<void()> make;
        QString logged;
    };
    const std::vector<Case> cases = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(lrcName.constData(), 0600), 0); }, u"no plain file"_s},
        {"a link to /dev/zero", [&] { ASSERT_EQ(::symlink("/dev/zero", lrcName.constData()), 0); },
         u"no plain file"_s},
        {"a link to a good file",
         [&] {
             ASSERT_EQ(
                 ::symlink(QFile::encodeName(real.fileName()).constData(), lrcName.constData()), 0);
         },
         u"no plain file"_s},
        {"a folder", [&] { ASSERT_EQ(::mkdir(lrcName.constData(), 0700), 0); }, u"no plain file"_s},
        {"one byte over the cap",
         [&] {
             QFile big(lrc);
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             ASSERT_TRUE(big.resize(sideCarCap + 1));
         },
         u"larger than 4 MiB"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.make();
        const auto read = readSideCar(audio);
        const bool ended = sideCarReadEnds(*read);
        if (!ended) {
            // Lets a read blocked on the pipe go, so the run can end.
            const int fd = ::open(lrcName.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        ASSERT_TRUE(ended) << "the side-car read never ended";
        EXPECT_EQ(read->error, QString());
        ASSERT_TRUE(read->result);
        EXPECT_FALSE(read->result->lyrics || read->result->lrc);
        EXPECT_TRUE(log.anyContains(c.logged));
        ::rmdir(lrcName.constData());
        ::unlink(lrcName.constData());
    }

    // The cap itself is still lyrics.
    QFile atCap(lrc);
    ASSERT_TRUE(atCap.open(QIODevice::WriteOnly));
    QByteArray text = "[00:01.00]One\n[00:02.00]Two\n";
    text.append(sideCarCap - text.size(), ' ');
    atCap.write(text);
    atCap.close();
    const auto read = readSideCar(audio);
    ASSERT_TRUE(sideCarReadEnds(*read));
    ASSERT_TRUE(read->result);
    EXPECT_TRUE(read->result->hasLines());
}
