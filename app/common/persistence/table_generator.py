#!/usr/bin/env python3
"""Writes tables.h and tables.cpp (descriptors, rows and companions of the 18 tables)
from the one table list below into <out>/common/persistence/. The build runs it
(app/CMakeLists.txt) whenever this file changes:
    python3 app/common/persistence/table_generator.py --out <build>/app"""
import argparse
import pathlib
import sys

# kind: text, integer, real, blob, boolean, dateTime
# (sql name, kind, nullable, default, constraint, auto increment)
def col(name, kind, nullable=False, default=None, constraint=None, auto=False):
    return dict(name=name, kind=kind, nullable=nullable, default=default, constraint=constraint, auto=auto)

def auto_id():
    return col("id", "integer", auto=True)

def station_columns():
    cols = [col("uuid", "text")]
    for name, kind in [
        ("change_uuid", "text"), ("server_uuid", "text"), ("name", "text"), ("url", "text"),
        ("url_resolved", "text"), ("homepage", "text"), ("favicon", "text"), ("tags", "text"),
        ("country", "text"), ("country_code", "text"), ("state", "text"), ("language", "text"),
        ("language_codes", "text"), ("votes", "integer"), ("last_change_time", "dateTime"),
        ("codec", "text"), ("bitrate", "integer"), ("hls", "boolean"), ("last_check_ok", "boolean"),
        ("last_check_time", "dateTime"), ("last_check_ok_time", "dateTime"),
        ("last_local_check_time", "dateTime"), ("click_timestamp", "dateTime"),
        ("click_count", "integer"), ("click_trend", "integer"), ("ssl_error", "boolean"),
        ("geo_lat", "real"), ("geo_long", "real"), ("has_extended_info", "boolean")]:
        cols.append(col(name, kind, nullable=True))
    return cols

# (sql name, class name, columns, key column names, companion?) in creation order.
TABLES = [
    ("artist_table", "ArtistTable", [col("name", "text")], ["name"], True),
    ("album_table", "AlbumTable", [
        auto_id(), col("name", "text"),
        col("artist", "text", constraint="REFERENCES artist_table (name)"),
        col("pinned", "boolean", default="0")], ["id"], True),
    ("album_art_table", "AlbumArtTable", [
        auto_id(), col("album", "integer", constraint="UNIQUE REFERENCES album_table (id)"),
        col("picture_data", "blob"), col("picture_mime_type", "text")], ["id"], True),
    ("genre_table", "GenreTable", [col("name", "text")], ["name"], True),
    ("track_table", "TrackTable", [
        col("name", "text"), col("path", "text"),
        col("album", "integer", True, constraint="REFERENCES album_table (id)"),
        col("artist", "text", True, constraint="REFERENCES artist_table (name)"),
        col("album_artist", "text", True, constraint="REFERENCES artist_table (name)"),
        col("disc_number", "integer", True), col("disc_total", "integer", True),
        col("duration_ms", "real", True),
        col("genre", "text", True, constraint="REFERENCES genre_table (name)"),
        col("track_number", "integer", True), col("year", "integer", True),
        col("lyrics", "text", True),
        # Kept by every write of "name": the name case-folded for the search, and the key of
        # the titles' natural order (NaturalOrder::appendKeyBytes).
        col("name_folded", "text", True), col("sort_key", "blob", True)], ["path"], True),
    ("playlist_table", "PlaylistTable", [
        auto_id(), col("name", "text"), col("from_external_source", "boolean", default="0")], ["id"], True),
    ("playlist_track_table", "PlaylistTrackTable", [
        auto_id(), col("playlist", "integer", constraint="REFERENCES playlist_table (id)"),
        col("track", "text", constraint="REFERENCES track_table (path)")], ["id"], True),
    ("liked_track_table", "LikedTrackTable", [
        auto_id(), col("track_id", "text", constraint="REFERENCES track_table (path)")], ["id"], True),
    ("starred_station_table", "StarredStationTable", station_columns(), ["uuid"], True),
    ("favorite_radio_tag_table", "FavoriteRadioTagTable", [col("name", "text")], ["name"], True),
    ("podcast_table", "PodcastTable", [
        col("feed_url", "text"), col("name", "text"), col("artist", "text"), col("description", "text"),
        col("image_url", "text", True), col("last_updated", "dateTime"),
        col("ascending", "boolean", default="0"), col("subscribed", "boolean", default="0")],
        ["feed_url"], True),
    ("podcast_update_table", "PodcastUpdateTable", [
        auto_id(), col("podcast_feed_url", "text", constraint="REFERENCES podcast_table (feed_url)")],
        ["id"], True),
    ("podcast_episode_table", "PodcastEpisodeTable", [
        col("podcast_feed_url", "text", constraint="REFERENCES podcast_table (feed_url)"),
        col("title", "text"), col("episode_description", "text"),
        col("podcast_description", "text", constraint="REFERENCES podcast_table (description)"),
        col("content_url", "text"), col("publication_date", "dateTime"),
        col("duration_ms", "integer", True), col("position_ms", "integer", default="0"),
        col("image_url", "text", True)], ["content_url"], True),
    ("podcast_genre_table", "PodcastGenreTable", [auto_id(), col("name", "text")], ["id"], True),
    ("podcast_genre_relation_table", "PodcastGenreRelationTable", [
        col("feed_url", "text", constraint="REFERENCES podcast_table (feed_url)"),
        col("genre_id", "integer", constraint="REFERENCES podcast_genre_table (id)")],
        ["feed_url", "genre_id"], True),
    ("downloaded_podcast_episode_table", "DownloadedPodcastEpisodeTable", [
        auto_id(), col("episode_id", "text", constraint="REFERENCES podcast_episode_table (content_url)"),
        col("file_path", "text")], ["id"], False),
    ("download_table", "DownloadTable", [
        col("url", "text"), col("file_path", "text"), col("feed_url", "text")], ["url"], True),
    ("player_state_table", "PlayerStateTable", [
        col("id", "integer", default="1"), col("audio_json", "text", True), col("position", "text", True),
        col("duration", "text", True), col("volume", "text", True), col("rate", "text", True)],
        ["id"], True),
]

CPP_TYPE = dict(text="QString", integer="qint64", real="double", blob="QByteArray",
                boolean="bool", dateTime="QDateTime")
READER = dict(text="text", integer="integer", real="real", blob="blob", boolean="boolean",
              dateTime="dateTime")
OPT_READER = dict(text="optionalText", integer="optionalInteger", real="optionalReal",
                  blob="optionalBlob", boolean="optionalBoolean", dateTime="optionalDateTime")
INIT = dict(integer=" = 0", real=" = 0", boolean=" = false")


def camel(name):
    parts = name.split("_")
    return parts[0] + "".join(p[:1].upper() + p[1:] for p in parts[1:])


def field_type(c):
    t = CPP_TYPE[c["kind"]]
    return f"std::optional<{t}>" if c["nullable"] else t


def has_rowid(cols):
    # Tables whose key is not a single integer column keep SQLite's row id.
    return not any(c["auto"] for c in cols) and not (
        len(cols) and cols[0]["name"] == "id" and cols[0]["kind"] == "integer")


def cstr(s):
    return "nullptr" if s is None else '"' + s + '"'


def json_expr(c, v):
    k = c["kind"]
    if k == "dateTime":
        inner = "QJsonValue({x}.toMSecsSinceEpoch())"
    elif k == "blob":
        inner = "bytesToJson({x})"
    elif k == "integer":
        inner = "QJsonValue({x})"
    else:
        inner = "QJsonValue({x})"
    if c["nullable"]:
        return f"{v} ? {inner.format(x='(*' + v + ')')} : QJsonValue()"
    return inner.format(x=v)


def generate():
    h = []
    cpp = []
    h.append("""// Generated by table_generator.py from its table list. Do not edit by hand:
// change the list and run the generator again.
#pragma once

#include "common/persistence/sql_statement.h"
#include "common/persistence/table_info.h"
#include "common/persistence/value.h"

#include <QByteArray>
#include <QDateTime>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>
""")
    cpp.append("""// Generated by table_generator.py from its table list. Do not edit by hand.
#include "common/persistence/tables.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

QJsonValue bytesToJson(const QByteArray& bytes) {
    QJsonArray list;
    for (char b : bytes) list.append(int(static_cast<unsigned char>(b)));
    return list;
}

template <typename T>
QString givenText(const Value<T>& v) {
    return v.present() ? u"Value("_s + fieldText(*v) + u')' : u"Value.absent()"_s;
}

template <typename T>
size_t hashField(size_t seed, const T& v) {
    return QtPrivate::QHashCombine{}(seed, v);
}
template <typename T>
size_t hashField(size_t seed, const std::optional<T>& v) {
    return v ? hashField(seed, *v) : QtPrivate::QHashCombine{}(seed, -1);
}

}  // namespace
""")
    for sql, cls, cols, key, companion in TABLES:
        data = cls + "Data"
        comp = cls + "Companion"
        rowid = has_rowid(cols)
        key_idx = [next(i for i, c in enumerate(cols) if c["name"] == k) for k in key]
        # --- descriptor
        h.append(f"// {sql}")
        h.append(f"struct {cls} {{")
        h.append("    static constexpr ColumnInfo columns[] = {")
        for c in cols:
            h.append(f'        {{"{c["name"]}", "{camel(c["name"])}", ColumnKind::{c["kind"]}, '
                     f'{str(c["nullable"]).lower()}, {cstr(c["default"])}, {cstr(c["constraint"])}, '
                     f'{str(c["auto"]).lower()}}},')
        h.append("    };")
        h.append(f"    static constexpr int keyColumns[] = {{{', '.join(map(str, key_idx))}}};")
        h.append(f'    static constexpr TableInfo info{{"{sql}", "{cls}", columns, keyColumns, {str(rowid).lower()}}};')
        h.append("};")
        h.append("")
        if companion:
            h.append(f"struct {comp};")
        # --- row
        h.append(f"// One stored row of {sql}, fields in column order.")
        h.append(f"struct {data} {{")
        for c in cols:
            h.append(f"    {field_type(c)} {camel(c['name'])}{'' if c['nullable'] else INIT.get(c['kind'], '')};")
        h.append("")
        h.append(f"    static constexpr int columnCount = {len(cols)};")
        h.append(f"    static const TableInfo& table() {{ return {cls}::info; }}")
        h.append("    // Reads the row's columns starting at `column` and moves `column` past them.")
        h.append(f"    static {data} read(const SqlStatement& row, int& column);")
        if companion:
            h.append("    // Every field given (rowid left out).")
            h.append(f"    {comp} toCompanion() const;")
        h.append("    QString toString() const;")
        h.append("    QJsonObject toJson() const;")
        h.append(f"    friend bool operator==(const {data}&, const {data}&) = default;")
        h.append("};")
        h.append(f"size_t qHash(const {data}& row, size_t seed = 0);")
        h.append("")
        # read
        cpp.append(f"// --- {sql}")
        cpp.append(f"{data} {data}::read(const SqlStatement& row, int& column) {{")
        cpp.append(f"    {data} r;")
        for c in cols:
            f = camel(c["name"])
            if c["nullable"]:
                cpp.append(f"    r.{f} = row.{OPT_READER[c['kind']]}(column++);")
            else:
                cpp.append(f'    row.requireNotNull(column, "{sql}", "{c["name"]}");')
                cpp.append(f"    r.{f} = row.{READER[c['kind']]}(column++);")
        cpp.append("    return r;")
        cpp.append("}")
        cpp.append("")
        parts = " + u\", \"_s\n           + ".join(
            f'u"{camel(c["name"])}: "_s + fieldText({camel(c["name"])})' for c in cols)
        cpp.append(f"QString {data}::toString() const {{")
        cpp.append(f'    return u"{data}("_s\n           + {parts} + u")"_s;')
        cpp.append("}")
        cpp.append("")
        cpp.append(f"QJsonObject {data}::toJson() const {{")
        cpp.append("    QJsonObject o;")
        for c in cols:
            f = camel(c["name"])
            cpp.append(f'    o.insert(u"{f}"_s, {json_expr(c, f)});')
        cpp.append("    return o;")
        cpp.append("}")
        cpp.append("")
        cpp.append(f"size_t qHash(const {data}& row, size_t seed) {{")
        for c in cols:
            cpp.append(f"    seed = hashField(seed, row.{camel(c['name'])});")
        cpp.append("    return seed;")
        cpp.append("}")
        cpp.append("")
        if not companion:
            continue
        # --- companion
        required = [c for c in cols if not c["nullable"] and c["default"] is None and not c["auto"]]
        h.append(f"// Columns to insert or update in {sql}: each field is given or left out.")
        h.append(f"struct {comp} {{")
        for c in cols:
            h.append(f"    Value<{field_type(c)}> {camel(c['name'])};")
        if rowid:
            h.append("    Value<qint64> rowid;")
        h.append("")
        args = ", ".join(f"{CPP_TYPE[c['kind']]} {camel(c['name'])}" for c in required)
        h.append("    // The columns an insert must give; set others by name afterwards.")
        h.append(f"    static {comp} insert({args});")
        h.append(f"    static const TableInfo& table() {{ return {cls}::info; }}")
        h.append("    // Given fields by SQL column name, in column order.")
        h.append("    ColumnValues toColumns() const;")
        h.append("    QString toString() const;")
        h.append(f"    friend bool operator==(const {comp}&, const {comp}&) = default;")
        h.append("};")
        h.append("")
        cpp.append(f"{comp} {comp}::insert({args}) {{")
        cpp.append(f"    {comp} c;")
        for c in required:
            f = camel(c["name"])
            cpp.append(f"    c.{f} = std::move({f});")
        cpp.append("    return c;")
        cpp.append("}")
        cpp.append("")
        cpp.append(f"ColumnValues {comp}::toColumns() const {{")
        cpp.append("    ColumnValues values;")
        for i, c in enumerate(cols):
            f = camel(c["name"])
            cpp.append(f'    if ({f}.present()) values.append({{u"{c["name"]}"_s, toSqlValue(*{f}), {i}}});')
        if rowid:
            cpp.append('    if (rowid.present()) values.append({u"rowid"_s, toSqlValue(*rowid), -1});')
        cpp.append("    return values;")
        cpp.append("}")
        cpp.append("")
        names = [camel(c["name"]) for c in cols] + (["rowid"] if rowid else [])
        parts = " + u\", \"_s\n           + ".join(f'u"{n}: "_s + givenText({n})' for n in names)
        cpp.append(f"QString {comp}::toString() const {{")
        cpp.append(f'    return u"{comp}("_s\n           + {parts} + u")"_s;')
        cpp.append("}")
        cpp.append("")
        cpp.append(f"{comp} {data}::toCompanion() const {{")
        cpp.append(f"    {comp} c;")
        for c in cols:
            f = camel(c["name"])
            cpp.append(f"    c.{f} = {f};")
        cpp.append("    return c;")
        cpp.append("}")
        cpp.append("")
    # schema list
    h.append("// The schema objects in creation order: the 18 tables, then the indexes.")
    h.append("struct DatabaseSchema {")
    h.append(f"    static constexpr std::array<const TableInfo*, {len(TABLES)}> tables = {{")
    for _, cls, _, _, _ in TABLES:
        h.append(f"        &{cls}::info,")
    h.append("    };")
    h.append('    static constexpr IndexInfo contentUrlIndex{"podcast_episode_content_url", '
             '"podcast_episode_table", "content_url"};')
    # The titles tab reads the titles in their order; a search scans the folded names instead
    # of the table.
    h.append('    static constexpr IndexInfo trackOrderIndex{"track_table_order", "track_table", '
             '"sort_key"};')
    h.append('    static constexpr IndexInfo trackFoldedNameIndex{"track_table_name_folded", '
             '"track_table", "name_folded"};')
    h.append("};")
    h.append("")
    return "\n".join(h), "\n".join(cpp)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True, help="root of the generated include tree")
    args = parser.parse_args()
    folder = pathlib.Path(args.out) / "common" / "persistence"
    folder.mkdir(parents=True, exist_ok=True)
    header, source = generate()
    for name, text in (("tables.h", header), ("tables.cpp", source)):
        (folder / name).write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
