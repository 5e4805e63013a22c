/*
 * Builds the SQL pieces that title queries are put together from and turns the rows into Audio;
 * the columns rely on the aliases the joins define.
 */
#include "local_audio/persistence/library_rows.h"

#include "common/persistence/tables.h"

using namespace Qt::StringLiterals;

const QString& LibraryRows::titleColumns() {
    // readTitle takes these by position, 0 to 11, and findTracksByIds reads the row id it appends
    // as 12.
    static const QString columns =
        u"t.path, t.name, t.duration_ms, t.track_number, t.disc_number, t.disc_total, t.year, "
        "t.lyrics, ar.name, al.name, al.id, g.name"_s;
    return columns;
}

const QString& LibraryRows::nameJoins() {
    static const QString joins =
        u" LEFT JOIN album_table al ON al.id = t.album"
        " LEFT JOIN artist_table ar ON ar.name = t.artist"
        " LEFT JOIN genre_table g ON g.name = t.genre"_s;
    return joins;
}

const QString& LibraryRows::shownAlbum() {
    // The parentheses keep the OR whole beside a caller's AND. If some title's album is null, IN
    // yields NULL instead of false, which WHERE drops too.
    static const QString condition = u"(pinned = 0 OR id IN (SELECT album FROM track_table))"_s;
    return condition;
}

QList<Audio> LibraryRows::queryTitles(SqlConnection& c, const QString& sql, const SqlArgs& args) {
    QList<Audio> audios;
    NamePool pool;
    c.query(sql, args, [&](SqlStatement& st) { audios.append(readTitle(st, pool)); });
    return audios;
}

bool LibraryRows::isStoredPath(SqlConnection& c, const QString& path) {
    return !c.select<TrackTableData>(u"path = ?"_s, {path}, u"LIMIT 1"_s).isEmpty();
}

void LibraryRows::rename(TrackTableCompanion& update, const QString& name) {
    update.name = name;
    // Both derive from the old name, so they are cleared with it.
    update.nameFolded = std::optional<QString>();
    update.sortKey = std::optional<QByteArray>();
}

QStringList LibraryRows::localPaths(const std::optional<QList<Audio>>& audios) {
    QStringList paths;
    if (!audios) return paths;
    for (const Audio& a : *audios) {
        // Order and duplicates are kept.
        if (a.audioType() == AudioType::local && a.path() && !a.path()->isEmpty())
            paths.append(*a.path());
    }
    return paths;
}
