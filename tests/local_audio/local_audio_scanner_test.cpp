#include "local_audio/service/local_audio_scanner.h"

#include "common/data/audio_creation_exception.h"
#include "l10n/localization_scope.h"
#include "local_audio/data/music_folder_exception.h"
#include "local_audio/service/tag_writer.h"
#include "qt_printers.h"
#include "support/audio_fixtures.h"
#include "support/file_events.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <future>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

FixtureTags tags(const QString& title, const QString& artist = u"Artist"_s) {
    FixtureTags t;
    t.title = title;
    t.artist = artist;
    t.album = u"Album"_s;
    return t;
}

void mkdir(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
}
void symlink(const QString& target, const QString& link) {
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0);
}

// A folder with every kind of entry the listing must tell apart.
class MixedFolder : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    QString root;

    void SetUp() override {
        root = tmp.path() + u"/music"_s;
        mkdir(root);
        mkdir(root + u"/sub"_s);
        mkdir(root + u"/.hidden"_s);
        mkdir(root + u"/album.mp3"_s);  // a folder with a playable name
        mkdir(tmp.path() + u"/elsewhere"_s);
        const auto formats = AudioFixtures::allFormats();
        for (int i = 0; i < formats.size(); ++i) {
            AudioFixtures::write(root, u"t%1"_s.arg(i), formats[i], tags(u"Title %1"_s.arg(i)));
        }
        AudioFixtures::write(root + u"/sub"_s, u"s"_s, FixtureFormat::mp3, tags(u"Sub"_s));
        AudioFixtures::write(root + u"/.hidden"_s, u"h"_s, FixtureFormat::flac, tags(u"Hidden"_s));
        AudioFixtures::write(root, u".dot"_s, FixtureFormat::ogg, tags(u"Dot"_s));
        AudioFixtures::write(root + u"/album.mp3"_s, u"inner"_s, FixtureFormat::flac,
                             tags(u"Inner"_s));
        AudioFixtures::write(tmp.path() + u"/elsewhere"_s, u"far"_s, FixtureFormat::mp3,
                             tags(u"Far"_s));
        AudioFixtures::write(root, u"._t0"_s, FixtureFormat::mp3, tags(u"Fork"_s));
        AudioFixtures::writeBytes(root, u"list.m3u"_s, "#EXTM3U\n");
        AudioFixtures::writeBytes(root, u"OTHER.M3U"_s, "#EXTM3U\n");
        AudioFixtures::writeBytes(root, u"notes.txt"_s, "notes");
        AudioFixtures::writeEmpty(root, u"corrupt.flac"_s);
        symlink(root + u"/t0.mp3"_s, root + u"/link.mp3"_s);
        symlink(tmp.path() + u"/elsewhere"_s, root + u"/linked"_s);
        symlink(root + u"/missing.mp3"_s, root + u"/dangling.mp3"_s);
    }

    QStringList expectedFiles() const {
        // Name order per folder, by bytes: "." < digits < upper case < lower case.
        return {root + u"/.dot.ogg"_s,
                root + u"/.hidden/h.flac"_s,
                root + u"/album.mp3/inner.flac"_s,
                root + u"/corrupt.flac"_s,
                root + u"/sub/s.mp3"_s,
                root + u"/t0.mp3"_s,
                root + u"/t1.flac"_s,
                root + u"/t2.ogg"_s,
                root + u"/t3.opus"_s,
                root + u"/t4.m4a"_s,
                root + u"/t5.wav"_s,
                root + u"/t6.aiff"_s};
    }
};

TEST_F(MixedFolder, ListsPlainPlayableFilesWithoutFollowingLinks) {
    const MediaFilesListing listing = LocalAudioScanner().readMediaFilesFromDirectory(root);
    EXPECT_EQ(listing.files, expectedFiles());
    EXPECT_TRUE(listing.failedImports.isEmpty())
        << listing.failedImports.value(0).path.toStdString();

    // A trailing separator changes nothing.
    EXPECT_EQ(LocalAudioScanner().readMediaFilesFromDirectory(root + u"/"_s).files,
              expectedFiles());
}

TEST_F(MixedFolder, ReadsTagsInListingOrderOnSeveralThreads) {
    for (int threads : {1, 3}) {
        const LocalAudioScanResult r = LocalAudioScanner(threads).readAudiosFromDirectory(root);
        EXPECT_EQ(r.filesCount, 12);
        QStringList paths, titles;
        for (const Audio& a : r.audios) {
            paths.append(*a.path());
            titles.append(a.title().value_or(QString()));
        }
        EXPECT_EQ(paths, expectedFiles());
        // The corrupt file is a parse failure: kept with placeholders, not a failed import.
        EXPECT_EQ(titles, (QStringList{u"Dot"_s, u"Hidden"_s, u"Inner"_s, u"corrupt"_s, u"Sub"_s,
                                       u"Title 0"_s, u"Title 1"_s, u"Title 2"_s, u"Title 3"_s,
                                       u"Title 4"_s, u"Title 5"_s, u"Title 6"_s}));
        EXPECT_EQ(r.audios[3].artist(), u"Unknown"_s);
        EXPECT_TRUE(r.failedImports.isEmpty());
        EXPECT_FALSE(r.audios[5].pictureData().has_value());
    }
}

TEST_F(MixedFolder, ScansAFolderThatIsItselfALink) {
    const QString link = tmp.path() + u"/music-link"_s;
    symlink(root, link);
    const LocalAudioScanResult r = LocalAudioScanner().readAudiosFromDirectory(link);
    EXPECT_EQ(r.filesCount, 12);
    EXPECT_EQ(*r.audios.first().path(), link + u"/.dot.ogg"_s);
}

TEST(LocalAudioScanner, AbsentOrEmptyFolderNameGivesNothing) {
    for (const std::optional<QString>& dir :
         {std::optional<QString>(), std::optional<QString>(u""_s)}) {
        const LocalAudioScanResult r = LocalAudioScanner().readAudiosFromDirectory(dir);
        EXPECT_TRUE(r.audios.isEmpty());
        EXPECT_TRUE(r.failedImports.isEmpty());
        EXPECT_EQ(r.filesCount, 0);
    }
}

// Reading tags must not look like a change to anyone watching the folder.
TEST(LocalAudioScanner, FilesAreOpenedForReadingOnly) {
    QTemporaryDir tmp;
    QStringList names;
    for (const FixtureFormat format : AudioFixtures::allFormats()) {
        names.append(
            QFileInfo(AudioFixtures::write(tmp.path(), u"f"_s, format, tags(u"T"_s))).fileName());
    }
    names.append(
        QFileInfo(AudioFixtures::writeRandomBytes(tmp.path(), u"noise.mp3"_s, 4096)).fileName());
    FileEvents events;
    ASSERT_TRUE(events.watch(tmp.path()));
    events.take();

    const LocalAudioScanResult r = LocalAudioScanner(2).readAudiosFromDirectory(tmp.path());
    ASSERT_EQ(r.audios.size(), names.size());
    const auto seen = events.take();
    EXPECT_EQ(FileEvents::namesWith(seen, IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB),
              QList<QString>());
    QList<QString> read = FileEvents::namesWith(seen, IN_CLOSE_NOWRITE);
    std::sort(read.begin(), read.end());
    names.sort();
    EXPECT_EQ(read, names);  // the watch did see every file being read
}

// A music folder that cannot be listed as a whole fails the scan, naming it; a sub-folder
// that cannot be listed is one failed import among the others.
TEST(LocalAudioScanner, AFolderThatCannotBeListedFailsTheScan) {
    using Reason = MusicFolderException::Reason;
    QTemporaryDir tmp;
    const QString music = tmp.path() + u"/music"_s, locked = music + u"/locked"_s;
    mkdir(locked);
    AudioFixtures::writeBytes(music, u"a.mp3"_s, "x");
    AudioFixtures::writeBytes(locked, u"b.mp3"_s, "x");
    AudioFixtures::writeBytes(tmp.path(), u"file.mp3"_s, "x");
    struct Case {
        QString folder;
        QString failing;  // a folder the open check fails with EACCES
        std::optional<Reason> reason;
    };
    const Case cases[] = {
        {tmp.path() + u"/nope"_s, {}, Reason::missing},
        {tmp.path() + u"/file.mp3/inside"_s, {}, Reason::missing},
        {tmp.path() + u"/file.mp3"_s, {}, Reason::notAFolder},
        {music, music, Reason::unreadable},
        {music, locked, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString() + " failing " + c.failing.toStdString());
        const LocalAudioScanner scanner(
            0, {}, [&c](const QString& path) { return path == c.failing ? EACCES : 0; });
        if (c.reason) {
            try {
                scanner.readAudiosFromDirectory(c.folder);
                ADD_FAILURE() << "no failure";
            } catch (const MusicFolderException& e) {
                EXPECT_EQ(e.reason(), *c.reason);
                EXPECT_EQ(e.folder(), c.folder);
            }
        } else {
            const MediaFilesListing listing = scanner.readMediaFilesFromDirectory(c.folder);
            EXPECT_EQ(listing.files, QStringList{music + u"/a.mp3"_s});
            EXPECT_EQ(listing.failedImports,
                      (QList<FailedImport>{{FailedImport::Kind::folderNotListed, locked,
                                            QString::fromLocal8Bit(std::strerror(EACCES))}}));
        }
    }

    // The same through real permissions, where they deny anything (not as root).
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(music, QFileDevice::Permissions()));
        EXPECT_THROW(LocalAudioScanner().readAudiosFromDirectory(music), MusicFolderException);
        QFile::setPermissions(
            music, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// A folder renamed or removed after it was listed leaves the listing in doubt.
TEST(LocalAudioScanner, AFolderMovedDuringTheScanFailsIt) {
    QTemporaryDir tmp;
    const QString music = tmp.path() + u"/music"_s;
    mkdir(music + u"/x"_s);
    mkdir(music + u"/y"_s);
    AudioFixtures::write(music + u"/x"_s, u"a"_s, FixtureFormat::flac, tags(u"A"_s));
    AudioFixtures::write(music + u"/y"_s, u"b"_s, FixtureFormat::flac, tags(u"B"_s));
    for (const QString& moved : {music + u"/y"_s, music}) {
        SCOPED_TRACE(moved.toStdString());
        std::atomic<bool> first{true};
        auto reader = [&](const QString& path, const AudioLocalOptions& options) {
            if (first.exchange(false)) {
                EXPECT_TRUE(QFile::rename(moved, moved + u"-renamed"_s));
            }
            return Audio::local(path, options);
        };
        try {
            LocalAudioScanner(1, reader).readAudiosFromDirectory(music);
            ADD_FAILURE() << "no failure";
        } catch (const MusicFolderException& e) {
            EXPECT_EQ(e.reason(), MusicFolderException::Reason::changedDuringScan);
            EXPECT_EQ(e.folder(), moved);
        }
        ASSERT_TRUE(QFile::rename(moved + u"-renamed"_s, moved));
    }
}

TEST(LocalAudioScanner, ReadFailuresAreListedOnceAndFaultsEndTheScan) {
    QTemporaryDir tmp;
    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
        AudioFixtures::write(tmp.path(), name, FixtureFormat::flac, tags(name.toUpper()));
    }
    const QString a = tmp.path() + u"/a.flac"_s, b = tmp.path() + u"/b.flac"_s,
                  c = tmp.path() + u"/c.flac"_s, d = tmp.path() + u"/d.flac"_s;

    // b: tags unreadable (kept with placeholders and listed); c: vanished before it was
    // read (left out and listed once); d: a parse failure (kept, not listed).
    auto reader = [&](const QString& path, const AudioLocalOptions& options) {
        if (path == b) {
            options.onError(path);
            return Audio::withoutMetadata(path);
        }
        if (path == c) QFile::remove(c);
        if (path == d) {
            options.onParseError ? options.onParseError(path) : void();
            return Audio::withoutMetadata(path);
        }
        return Audio::local(path, options);
    };
    const LocalAudioScanResult r = LocalAudioScanner(2, reader).readAudiosFromDirectory(tmp.path());
    EXPECT_EQ(r.filesCount, 4);
    EXPECT_EQ(r.failedImports, (QList<FailedImport>{{FailedImport::Kind::unreadable, b},
                                                    {FailedImport::Kind::unreadable, c}}));
    ASSERT_EQ(r.audios.size(), 3);
    EXPECT_EQ(r.audios[0].title(), u"A"_s);
    EXPECT_EQ(r.audios[1].title(), u"b"_s);
    EXPECT_EQ(r.audios[1].artist(), u"Unknown"_s);
    EXPECT_EQ(*r.audios[2].path(), d);

    auto faulty = [&](const QString& path, const AudioLocalOptions& options) -> Audio {
        if (path == a) throw 42;
        return Audio::local(path, options);
    };
    EXPECT_THROW(LocalAudioScanner(2, faulty).readAudiosFromDirectory(tmp.path()), int);
}

TEST(LocalAudioScanner, NamesThatAreNotTextAreListedAsFailures) {
    QTemporaryDir tmp;
    const QString good = AudioFixtures::write(tmp.path(), u"caf\u00E9 \u6771\u4EAC"_s,
                                              FixtureFormat::mp3, tags(u"Tokyo"_s));
    // Latin-1 bytes of "café": not UTF-8.
    const QByteArray bad = QFile::encodeName(tmp.path()) + "/caf\xE9.mp3";
    ASSERT_EQ(::link(QFile::encodeName(good).constData(), bad.constData()), 0);

    const LocalAudioScanResult r = LocalAudioScanner().readAudiosFromDirectory(tmp.path());
    ASSERT_EQ(r.audios.size(), 1);
    EXPECT_EQ(*r.audios[0].path(), good);
    EXPECT_EQ(r.audios[0].title(), u"Tokyo"_s);
    ASSERT_EQ(r.failedImports.size(), 1);
    EXPECT_EQ(r.failedImports[0].kind, FailedImport::Kind::nameNotUtf8);
    EXPECT_EQ(r.failedImports[0].path, QFile::decodeName(bad));
    LocalizationScope english{QStringList{u"en"_s}};
    EXPECT_TRUE(r.failedImports[0].text().startsWith(u"File name is not valid UTF-8"_s));
    EXPECT_EQ(r.filesCount, 1);
    ::unlink(bad.constData());  // QTemporaryDir cannot remove a name it cannot decode
}

// Runs as root in CI, so permissions cannot make a folder unreadable; running out of file
// descriptors can, and the walk must note it and go on with the next folder.
TEST(LocalAudioScanner, AFolderThatCannotBeOpenedIsRecordedAndTheListingGoesOn) {
    QTemporaryDir tmp;
    QString deep = tmp.path() + u"/a"_s;
    for (int i = 0; i < 12; ++i) deep += u"/d"_s;
    mkdir(deep);
    AudioFixtures::writeBytes(deep, u"deep.mp3"_s, "x");
    mkdir(tmp.path() + u"/b"_s);
    AudioFixtures::writeBytes(tmp.path() + u"/b"_s, u"later.mp3"_s, "x");

    int highest = 0;
    for (int fd = 0; fd < 65536; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) highest = fd + 1;
    }
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = static_cast<rlim_t>(highest + 16);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    // Take every free descriptor, then give back just a few: enough for the first levels.
    std::vector<int> taken;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
    for (int i = 0; i < 6 && !taken.empty(); ++i) {
        ::close(taken.back());
        taken.pop_back();
    }
    const MediaFilesListing listing = LocalAudioScanner().readMediaFilesFromDirectory(tmp.path());
    for (int fd : taken) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_EQ(listing.files, QStringList{tmp.path() + u"/b/later.mp3"_s});
    ASSERT_FALSE(listing.failedImports.isEmpty());
    EXPECT_EQ(listing.failedImports[0].kind, FailedImport::Kind::folderNotListed);
    LocalizationScope english{QStringList{u"en"_s}};
    EXPECT_TRUE(listing.failedImports[0].text().startsWith(u"Cannot list folder"_s));
}

}  // namespace

// Entries that block or never end when read as files or walked as folders: a named pipe with an
// audio name, a link to an endless device, link loops and a deep nesting. The scan must finish,
// keep the nested file and leave the others out.
TEST(LocalAudioScanner, HostileFolderIsScannedToItsEnd) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + u"/music"_s;
    mkdir(root);
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + u"/pipe.mp3"_s).constData(), 0600), 0);
    symlink(u"/dev/zero"_s, root + u"/zero.flac"_s);
    symlink(root, root + u"/self"_s);
    symlink(root + u"/loop-b"_s, root + u"/loop-a"_s);
    symlink(root + u"/loop-a"_s, root + u"/loop-b.mp3"_s);
    QString deep = root;
    for (int level = 0; level < 60; ++level) deep += u"/d"_s;
    mkdir(deep);
    AudioFixtures::write(deep, u"deep"_s, FixtureFormat::mp3, tags(u"Deep"_s));

    auto scan = std::async(std::launch::async,
                           [root] { return LocalAudioScanner(2).readAudiosFromDirectory(root); });
    if (scan.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the scan did not end within 60 s";
        std::_Exit(1);  // the scanning thread is stuck; nothing else can end the process
    }
    const LocalAudioScanResult r = scan.get();
    ASSERT_EQ(r.audios.size(), 1);
    EXPECT_EQ(*r.audios.first().path(), deep + u"/deep.mp3"_s);
    EXPECT_EQ(r.audios.first().title(), u"Deep"_s);
}

namespace {

// A folder whose path is longer than the system takes in one call, built and removed one level
// at a time relative to its parent.
class OverlongFolder {
public:
    explicit OverlongFolder(const QString& parent) {
        fds_.push_back(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY));
        path_ = parent;
        const QByteArray name(200, 'n');
        while (path_.size() <= PATH_MAX) {
            EXPECT_EQ(::mkdirat(fds_.back(), name.constData(), 0700), 0);
            fds_.push_back(::openat(fds_.back(), name.constData(), O_RDONLY | O_DIRECTORY));
            EXPECT_GE(fds_.back(), 0);
            path_ += u'/' + QString::fromLatin1(name);
        }
    }
    ~OverlongFolder() {
        const QByteArray name(200, 'n');
        for (size_t i = fds_.size() - 1; i > 0; --i) {
            // The innermost folder's files first, then the folder in its parent.
            if (DIR* dir = ::fdopendir(::dup(fds_[i]))) {
                while (const dirent* e = ::readdir(dir))
                    if (e->d_type == DT_REG) ::unlinkat(fds_[i], e->d_name, 0);
                ::closedir(dir);
            }
            ::close(fds_[i]);
            ::unlinkat(fds_[i - 1], name.constData(), AT_REMOVEDIR);
        }
        ::close(fds_[0]);
    }
    QString path() const { return path_; }
    // Moves a file made elsewhere into the innermost folder.
    void take(const QString& file, const QByteArray& name) {
        EXPECT_EQ(::renameat(AT_FDCWD, QFile::encodeName(file).constData(), fds_.back(),
                             name.constData()),
                  0);
    }

private:
    std::vector<int> fds_;
    QString path_;
};

}  // namespace

// One path longer than PATH_MAX is one failed import, named; the rest of the folder is read.
TEST(LocalAudioScanner, APathTooLongToOpenIsOneFailedImport) {
    QTemporaryDir tmp;
    const QString music = tmp.path() + u"/music"_s;
    mkdir(music);
    AudioFixtures::write(music, u"good"_s, FixtureFormat::mp3, tags(u"Good"_s));
    OverlongFolder deep(music);
    deep.take(AudioFixtures::write(tmp.path(), u"far"_s, FixtureFormat::mp3, tags(u"Far"_s)),
              "far.mp3");
    const QString farPath = deep.path() + u"/far.mp3"_s;

    const MediaFilesListing listing = LocalAudioScanner().readMediaFilesFromDirectory(music);
    EXPECT_EQ(listing.files, (QStringList{music + u"/good.mp3"_s, farPath}));

    const LocalAudioScanResult r = LocalAudioScanner(2).readAudiosFromDirectory(music);
    ASSERT_EQ(r.audios.size(), 1);
    EXPECT_EQ(r.audios.first().title(), u"Good"_s);
    EXPECT_EQ(r.failedImports, (QList<FailedImport>{{FailedImport::Kind::unreadable, farPath}}));
}

// Copies of a tag save that was killed are no titles, and the next listing removes those an
// earlier run left; a copy this run is writing stays.
TEST(LocalAudioScanner, CopiesOfATagSaveAreNoTitlesAndOldOnesAreRemoved) {
    QTemporaryDir tmp;
    const QString music = tmp.path() + u"/music"_s;
    mkdir(music + u"/sub"_s);
    const QString song =
        AudioFixtures::write(music, u"song"_s, FixtureFormat::mp3, tags(u"Song"_s));
    const QStringList leftovers = {music + u"/.tavelune-Ab12Cd.mp3"_s,
                                   music + u"/sub/.tavelune-xYz789.flac"_s,
                                   music + u"/sub/.tavelune-QQQQQQ"_s};
    const QString current = music + u"/.tavelune-Now000.mp3"_s;
    // Alike but not ours: titles as any other.
    const QStringList others = {music + u"/.tavelune-Ab12.mp3"_s,
                                music + u"/.tavelune-Ab12Cd7.mp3"_s};
    for (const QString& path : leftovers + others + QStringList{current})
        ASSERT_TRUE(QFile::copy(song, path));
    const timeval anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& path : leftovers + others)
        ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), anHourAgo), 0);

    const LocalAudioScanResult r = LocalAudioScanner(1).readAudiosFromDirectory(music);
    QStringList read;
    for (const Audio& a : r.audios) read.append(*a.path());
    EXPECT_EQ(read, (QStringList{others[0], others[1], song}));
    for (const QString& path : leftovers) EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFile::exists(current));
    for (const QString& path : others) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();

    // A save removes what an earlier run left in its folder too.
    ASSERT_TRUE(QFile::copy(song, leftovers[0]));
    ASSERT_EQ(::utimes(QFile::encodeName(leftovers[0]).constData(), anHourAgo), 0);
    TagChanges changes;
    changes.title = u"Saved"_s;
    TagWriter::write(song, changes);
    EXPECT_FALSE(QFile::exists(leftovers[0]));
    EXPECT_TRUE(QFile::exists(current));
    EXPECT_EQ(QDir(music).entryList(QDir::Files | QDir::Hidden).size(),
              4);  // song, current, others
}
