#include "library_test_util.h"

#include "common/util/failed_image_urls.h"
#include "local_audio/service/local_cover_service.h"
#include "support/audio_fixtures.h"
#include "support/file_events.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

class CoverTest : public LibraryDbTest {
protected:
    QString music = tmp.path() + u"/music"_s;
    QString images = tmp.path() + u"/images"_s;
    QStringList probed;
    LocalCoverService covers{std::make_shared<LibraryCoverDao>(db), images,
                             [this](const QString& p) { probed.append(p); }};

    void SetUp() override {
        QDir().mkpath(music);
        FailedImageUrls::clear();
    }

    // An album "<name>" whose titles are these files, stored in this order.
    qint64 albumOf(const QString& name, const QStringList& paths) {
        QList<Audio> audios;
        for (const QString& p : paths)
            audios.append(title({p, p.section(u'/', -1), u"Artist"_s, name}));
        sync(importer.persistAudios(audios));
        return *sync(queries.findAlbumIdForArtistAndAlbum(name, u"Artist"_s));
    }
    QString song(const QString& dir, const QString& name,
                 const QList<FixturePicture>& pictures = {}) {
        QDir().mkpath(dir);
        FixtureTags t;
        t.title = name;
        t.pictures = pictures;
        return AudioFixtures::write(dir, name, FixtureFormat::mp3, t);
    }
};

TEST_F(CoverTest, SourcesInOrder) {
    const QByteArray png = AudioFixtures::pngImage(4, 4, Qt::green);
    const QByteArray jpeg = AudioFixtures::jpegImage(4, 4, Qt::blue);

    // Stored art wins, even with the files gone.
    const qint64 stored = albumOf(u"Stored"_s, {music + u"/gone.mp3"_s});
    sync(albumArt.addAlbumCover(stored, "stored-bytes", u"image/png"_s));
    EXPECT_EQ(sync(covers.getCover(stored)), QByteArray("stored-bytes"));

    // The first title's file has gone: no cover, although the second and the folder have one.
    const QString d1 = music + u"/d1"_s;
    const QString second = song(d1, u"second"_s, {AudioFixtures::pngCover()});
    AudioFixtures::writeBytes(d1, u"cover.png"_s, png);
    const qint64 missing = albumOf(u"Missing"_s, {d1 + u"/first.mp3"_s, second});
    EXPECT_FALSE(sync(covers.getCover(missing)));
    EXPECT_TRUE(probed.isEmpty());

    // A back cover alone is the cover.
    FixturePicture back = AudioFixtures::jpegCover();
    back.type = 4;
    const qint64 backOnly = albumOf(u"Back"_s, {song(music + u"/d2"_s, u"b"_s, {back})});
    EXPECT_EQ(sync(covers.getCover(backOnly)), back.data);

    // Lower-case folder names come before capitalised ones.
    const QString d3 = music + u"/d3"_s;
    const qint64 folder = albumOf(u"Folder"_s, {song(d3, u"plain"_s)});
    AudioFixtures::writeBytes(d3, u"Front.jpg"_s, jpeg);
    AudioFixtures::writeBytes(d3, u"cover.png"_s, png);
    EXPECT_EQ(sync(covers.getCover(folder)), png);

    // Nothing at all: none, nothing stored, searched again next time.
    const qint64 none = albumOf(u"None"_s, {song(music + u"/d4"_s, u"bare"_s)});
    probed.clear();
    EXPECT_FALSE(sync(covers.getCover(none)));
    EXPECT_EQ(probed.size(), 1 + LocalCoverService::folderImageNames().size());
    probed.clear();
    EXPECT_FALSE(sync(covers.getCover(none)));
    EXPECT_FALSE(probed.isEmpty());

    // A title whose tags cannot be read gives no cover, not even from its folder.
    const QString d5 = music + u"/d5"_s;
    QDir().mkpath(d5);
    AudioFixtures::writeBytes(d5, u"cover.jpg"_s, jpeg);
    const qint64 broken = albumOf(u"Broken"_s, {AudioFixtures::writeEmpty(d5, u"empty.flac"_s)});
    EXPECT_FALSE(sync(covers.getCover(broken)));

    // What was found is stored with the type its bytes show, and served without files.
    EXPECT_EQ(rows(u"SELECT album, picture_mime_type FROM album_art_table ORDER BY album"_s),
              (QStringList{QString::number(stored) + u"|image/png"_s,
                           QString::number(backOnly) + u"|image/jpeg"_s,
                           QString::number(folder) + u"|image/png"_s}));
    probed.clear();
    EXPECT_EQ(sync(covers.getCover(folder)), png);
    EXPECT_EQ(sync(covers.getCover(backOnly)), back.data);
    EXPECT_TRUE(probed.isEmpty());
}

TEST_F(CoverTest, FolderImagesArePlainPicturesOfAtMostTwentyMebibytes) {
    const qint64 limit = 20 * 1024 * 1024;
    const QString outside = tmp.path() + u"/outside"_s;
    AudioFixtures::writeBytes(outside, u"private.png"_s, AudioFixtures::pngImage(4, 4, Qt::black));
    // A picture as large as the file claims to be: its header, then zeros (a sparse file).
    auto bigPicture = [](const QString& dir, const QString& name, qint64 size) {
        const QString path =
            AudioFixtures::writeBytes(dir, name, AudioFixtures::pngImage(4, 4, Qt::yellow));
        EXPECT_TRUE(QFile::resize(path, size));
    };

    // Passed over in turn: a link out of the music folder, a picture one byte too large, and
    // bytes that are no picture.
    const QString d = music + u"/a"_s;
    const qint64 album = albumOf(u"A"_s, {song(d, u"t"_s)});
    ASSERT_EQ(::symlink(QFile::encodeName(outside + u"/private.png"_s).constData(),
                        QFile::encodeName(d + u"/front.jpg"_s).constData()),
              0);
    bigPicture(d, u"front.png"_s, limit + 1);
    AudioFixtures::writeBytes(d, u"cover.jpg"_s, "no picture at all");
    const QByteArray good = AudioFixtures::pngImage(4, 4, Qt::green);
    AudioFixtures::writeBytes(d, u"cover.png"_s, good);
    FileEvents events;
    ASSERT_TRUE(events.watch(d));
    EXPECT_EQ(sync(covers.getCover(album)), good);
    const auto seen = events.take();
    EXPECT_TRUE(FileEvents::namesWith(seen, IN_CLOSE_NOWRITE).contains(u"front.png"_s));
    EXPECT_FALSE(FileEvents::namesWith(seen, IN_ACCESS).contains(u"front.png"_s));  // never read

    // Only those: no cover and nothing stored. Exactly the limit is taken.
    const QString d2 = music + u"/b"_s;
    const qint64 other = albumOf(u"B"_s, {song(d2, u"t"_s)});
    ASSERT_EQ(::symlink(QFile::encodeName(outside + u"/private.png"_s).constData(),
                        QFile::encodeName(d2 + u"/front.jpg"_s).constData()),
              0);
    bigPicture(d2, u"front.png"_s, limit + 1);
    EXPECT_FALSE(sync(covers.getCover(other)));
    EXPECT_EQ(rows(u"SELECT album FROM album_art_table"_s), QStringList{QString::number(album)});
    ASSERT_TRUE(QFile::resize(d2 + u"/front.png"_s, limit));
    const auto atLimit = sync(covers.getCover(other));
    ASSERT_TRUE(atLimit);
    EXPECT_EQ(atLimit->size(), limit);
}

TEST_F(CoverTest, MediaControlsArtwork) {
    const Audio episode({.url = u"https://feed/e.mp3"_s,
                         .audioType = AudioType::podcast,
                         .imageUrl = u"https://img.example/e.jpg"_s});
    EXPECT_EQ(sync(covers.createMediaControlsArtUri(episode)),
              QUrl(u"https://img.example/e.jpg"_s));
    for (int i = 0; i < 3; ++i) FailedImageUrls::add(u"https://img.example/e.jpg"_s);
    EXPECT_FALSE(sync(covers.createMediaControlsArtUri(episode)));

    for (const QString& bad : {u"file:///etc/passwd"_s, u"file://localhost/etc/passwd"_s,
                               u"ftp://h/x.png"_s, u"https:///nohost.png"_s, u"not a url"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(sync(covers.createMediaControlsArtUri(
            Audio({.url = u"u"_s, .audioType = AudioType::radio, .imageUrl = bad}))));
    }
    const Audio station({.url = u"http://s"_s,
                         .audioType = AudioType::radio,
                         .albumArtUrl = u"http://art/s.png"_s});
    EXPECT_EQ(sync(covers.createMediaControlsArtUri(station)), QUrl(u"http://art/s.png"_s));

    // A local title: its cover under a time-stamped name with the image's own extension.
    const FixturePicture jpeg = AudioFixtures::jpegCover();
    const QString path = song(music + u"/a"_s, u"t"_s, {jpeg});
    const qint64 album = albumOf(u"A"_s, {path});
    const Audio local = sync(queries.loadAlbum(album)).first();
    QDir().mkpath(images);
    AudioFixtures::writeBytes(images, u"20000101000000000.png"_s, "old");
    AudioFixtures::writeBytes(images, u"99990101000000000.png"_s,
                              "newer, from an overlapping call");
    AudioFixtures::writeBytes(images, u"notes.txt"_s, "not ours");

    const auto uri = sync(covers.createMediaControlsArtUri(local));
    ASSERT_TRUE(uri);
    const QFileInfo file(uri->toLocalFile());
    EXPECT_EQ(file.absolutePath(), QFileInfo(images).absoluteFilePath());
    EXPECT_TRUE(
        QRegularExpression(u"^(\\d{17}|\\d{20})\\.jpg$"_s).match(file.fileName()).hasMatch())
        << file.fileName().toStdString();
    QFile written(file.filePath());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), jpeg.data);
    QStringList left = QDir(images).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{file.fileName(), u"99990101000000000.png"_s, u"notes.txt"_s}));

    // The next one replaces it; a title whose file is gone gets nothing.
    const auto next = sync(covers.createMediaControlsArtUri(local));
    ASSERT_TRUE(next);
    EXPECT_FALSE(QFile::exists(file.filePath()));
    EXPECT_TRUE(QFile::exists(next->toLocalFile()));
    QFile::remove(path);
    EXPECT_FALSE(sync(covers.createMediaControlsArtUri(local)));
    EXPECT_FALSE(sync(covers.createMediaControlsArtUri(title({u"/not/in/library.mp3"_s}))));
}

}  // namespace
