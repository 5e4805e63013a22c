#pragma once

#include "common/data/audio.h"
#include "common/persistence/sql_connection.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct TrackTableCompanion;

// How the library's DAOs read titles back: a title's columns with its album, artist and
// genre joined, turned into an Audio. Shared by the queries and the playlists, which list
// titles the same way.
class LibraryRows {
public:
    // The title columns, then the joined artist, album and genre; readTitle reads them.
    static const QString& titleColumns();
    // The joins titleColumns needs, on the title table aliased "t".
    static const QString& nameJoins();
    // A pinned album whose titles are all gone keeps its row, so that its pin returns with
    // it; until then it is not listed. A condition on album_table.
    static const QString& shownAlbum();

    // Artist, album and genre names repeat across neighbouring titles (rows come in the order
    // of the scan, folder by folder): a name whose bytes match the previous row's is neither
    // converted nor copied again, which keeps a 50,000-title list small and quick to build.
    class NamePool {
    public:
        // `known`: where given, a name outside it reads as absent, as a join on its table would.
        template <typename Row>
        std::optional<QString> take(const Row& st, int column,
                                    const QSet<QString>* known = nullptr) {
            if (st.isNull(column)) return std::nullopt;
            Slot& slot = slots_[column % kSlots];
            const QByteArrayView bytes = st.utf8(column);
            if (slot.filled && bytes == QByteArrayView(slot.bytes)) return slot.text;
            slot.filled = true;
            slot.bytes = bytes.toByteArray();
            slot.text = QString::fromUtf8(bytes);
            if (known && !known->contains(*slot.text)) slot.text.reset();
            return slot.text;
        }

    private:
        struct Slot {
            bool filled = false;
            QByteArray bytes;
            std::optional<QString> text;
        };
        static constexpr int kSlots = 16;
        Slot slots_[kSlots];
    };

    // The artist and genre tables' names, for reading a whole list without joining on them.
    struct KnownNames {
        QSet<QString> artists;
        QSet<QString> genres;
    };

    // Reads the columns of titleColumns. `Row`: a statement on its current row, or a captured row.
    template <typename Row>
    static Audio readTitle(const Row& st, NamePool& pool, const KnownNames* known = nullptr) {
        AudioData d;
        d.path = st.text(0);
        d.audioType = AudioType::local;
        d.title = st.text(1);
        d.durationMs = st.optionalReal(2);
        d.trackNumber = st.optionalInteger(3);
        d.discNumber = st.optionalInteger(4);
        d.discTotal = st.optionalInteger(5);
        d.year = st.optionalInteger(6);
        d.lyrics = st.optionalText(7);
        d.artist = pool.take(st, 8, known ? &known->artists : nullptr);
        d.albumArtist = d.artist;  // the title's own album-artist column is not read back
        d.album = pool.take(st, 9);
        d.albumDbId = st.optionalInteger(10);
        d.genre = pool.take(st, 11, known ? &known->genres : nullptr);
        return Audio(std::move(d));
    }

    // The titles of a query selecting titleColumns first.
    static QList<Audio> queryTitles(SqlConnection& c, const QString& sql, const SqlArgs& args = {});

    static bool isStoredPath(SqlConnection& c, const QString& path);
    // Renames a title in an update: its folded name and order key are made again by
    // Migrator::fillTrackNameKeys, which the writer runs after the update.
    static void rename(TrackTableCompanion& update, const QString& name);
    // The paths of the local titles among `audios` (those that could be stored).
    static QStringList localPaths(const std::optional<QList<Audio>>& audios);
};
