/*
 * Stores one title's tag edit, and lyrics found for a title, in the library tables. The edit runs
 * as one transaction that reads the stored row, settles the artist and album the title ends up
 * with, adds missing name rows, and then updates the title and its album's art. Later steps need
 * earlier ones: the album id found or created in the middle goes into the title's row and also
 * says where the picture is stored.
 */
#include "local_audio/persistence/library_tag_dao.h"

#include "common/persistence/database.h"
#include "common/persistence/migrator.h"
#include "common/persistence/tables.h"
#include "local_audio/persistence/library_rows.h"
#include "platform/logger.h"

#include <QStringList>

using namespace Qt::StringLiterals;

LibraryTagDao::LibraryTagDao(std::shared_ptr<Database> database) : db_(std::move(database)) {}

QCoro::Task<TrackUpdateResult> LibraryTagDao::updateSingleTrackInDb(Audio audio,
                                                                    TagChanges changes) {
    return db_->transaction([path = audio.path(), changes = std::move(changes)](SqlConnection& c) {
        TrackUpdateResult result;
        if (!path) return result;
        const auto rows = c.select<TrackTableData>(u"path = ?"_s, {*path}, u"LIMIT 1"_s);
        if (rows.isEmpty()) return result;
        const TrackTableData& row = rows.first();
        result.found = true;

        // An empty name is no artist: no row for it (it would show as an artist without a page).
        const QString artist = changes.artist.value_or(row.artist.value_or(QString()));
        // The artist after the edit is the new value, else the stored one, else empty text. It
        // also serves as the artist half of the album lookup below, so a title without an artist
        // looks for its album under "".
        if (!artist.isEmpty())
            c.insert(ArtistTableCompanion::insert(artist), InsertMode::insertOrIgnore);

        // An edit of the artist alone keeps the album's name: a title on album X that goes from
        // artist A to B ends on the X of B, not on the X of A.
        std::optional<QString> albumName = changes.album;
        if (!albumName && row.album) {
            const auto albums = c.select<AlbumTableData>(u"id = ?"_s, {*row.album}, u"LIMIT 1"_s);
            if (!albums.isEmpty()) albumName = albums.first().name;
        }
        std::optional<qint64> albumId;
        // An album name that was edited to be empty leaves the id unset, and the update below then
        // takes the title off its album.
        if (albumName && !albumName->isEmpty()) {
            const auto found = c.select<AlbumTableData>(u"name = ? AND artist = ?"_s,
                                                        {*albumName, artist}, u"LIMIT 1"_s);
            if (!found.isEmpty()) {
                albumId = found.first().id;
            } else {
                AlbumTableCompanion album = AlbumTableCompanion::insert(*albumName, artist);
                album.pinned = false;
                albumId = c.insert(album);
            }
        }
        result.albumId = albumId;

        if (changes.genre && !changes.genre->isEmpty())
            c.insert(GenreTableCompanion::insert(*changes.genre), InsertMode::insertOrIgnore);

        TrackTableCompanion update;
        if (changes.title) LibraryRows::rename(update, *changes.title);
        if (changes.artist) {
            const std::optional<QString> stored =
                changes.artist->isEmpty() ? std::nullopt : changes.artist;
            update.artist = stored;
            update.albumArtist = stored;
        }
        if (changes.genre) update.genre = std::optional<QString>(*changes.genre);
        if (changes.trackNumber) update.trackNumber = changes.trackNumber;
        // The total is written only together with a disc number; a change that carries just a
        // total leaves both columns alone.
        if (changes.discNumber) {
            update.discNumber = changes.discNumber;
            update.discTotal = changes.discTotal;
        }
        // An artist change moves a title that has an album, because albums are told apart by name
        // and artist together. In other cases the column stays out of the update.
        if (changes.album || (changes.artist && row.album)) update.album = albumId;
        if (!update.toColumns().isEmpty()) c.update(update, u"path = ?"_s, {*path});
        // Has to follow the update, which puts the new title into the row.
        if (changes.title) Migrator::fillTrackNameKeys(c);

        if (albumId) {
            for (const MetadataPicture& p : changes.pictures) {
                if (p.data.isEmpty()) continue;
                AlbumArtTableCompanion art;
                art.pictureData = p.data;
                art.pictureMimeType = p.mimeType;
                // Updating first replaces art the album already has; zero changed rows means it
                // has none yet, so a row is inserted.
                if (c.update(art, u"album = ?"_s, {*albumId}) == 0)
                    c.insert(AlbumArtTableCompanion::insert(*albumId, p.data, p.mimeType));
                break;
            }
        }
        return result;
    });
}

QCoro::Task<void> LibraryTagDao::updateLyricsForTitleAndArtistAndAlbum(std::optional<QString> album,
                                                                       QString artist,
                                                                       QString lyrics,
                                                                       QString title) {
    QString message = u"Updating lyrics in DB for \""_s + title + u"\" by \""_s + artist + u"\""_s;
    if (album) message += u" from album \""_s + *album + u"\""_s;
    Logger::i(message, u"LocalAudioDao"_s);
    return db_->run([album = std::move(album), artist = std::move(artist),
                     lyrics = std::move(lyrics), title = std::move(title)](SqlConnection& c) {
        // The outer join keeps titles without an album in the result, which the "al.id IS NULL"
        // case below depends on.
        QString sql =
            u"SELECT t.path FROM track_table t LEFT OUTER JOIN album_table al ON al.id = t.album"
            u" INNER JOIN artist_table ar ON ar.name = t.artist"
            u" WHERE t.name = ? AND ar.name = ? AND "_s;
        SqlArgs args{title, artist};
        if (album) {
            sql += u"al.name = ?"_s;
            args.append(*album);
        } else {
            sql += u"al.id IS NULL"_s;
        }
        // The paths are gathered before the first write, so no row is changed while the query is
        // still stepping through the same table.
        QStringList paths;
        c.query(sql, args, [&](SqlStatement& st) { paths.append(st.text(0)); });
        for (const QString& path : paths)
            c.execute(u"UPDATE track_table SET lyrics = ? WHERE path = ?"_s, {lyrics, path});
    });
}
