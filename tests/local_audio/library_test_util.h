/*
 * Builds local titles in memory and a throwaway database for the library tests. title() turns a
 * TitleSpec into an Audio, and LibraryDbTest opens one Database in a temporary folder with its
 * DAOs sharing it. Results are flattened by titlesOf(), pathsOf() and rows() into string lists
 * that a test can compare in one line. DAO calls are coroutines, so a test passes them through
 * sync() to wait for the result.
 */
#pragma once

#include "common/data/audio.h"
#include "common/persistence/database.h"
#include "local_audio/persistence/library_collections_dao.h"
#include "local_audio/persistence/library_cover_dao.h"
#include "local_audio/persistence/library_import_dao.h"
#include "local_audio/persistence/library_query_dao.h"
#include "platform/async.h"
#include "qt_printers.h"
#include "support/statement_log.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

// A local title as the scan would build it (no pictures unless given).
struct TitleSpec {
    QString path;
    std::optional<QString> title{};
    std::optional<QString> artist{};
    std::optional<QString> album{};
    std::optional<QString> genre{};
    std::optional<qint64> track{};
    std::optional<qint64> disc{};
    std::optional<qint64> year{};
};

// Without a title the part of the path after the last slash is used, so "/m/a" is called "a". The
// artist doubles as album artist, and the duration is 1000 ms for every title.
inline Audio title(const TitleSpec& s) {
    AudioData d;
    d.path = s.path;
    d.title = s.title ? s.title : std::optional<QString>(s.path.section(u'/', -1));
    d.artist = s.artist;
    d.albumArtist = s.artist;
    d.album = s.album;
    d.genre = s.genre;
    d.trackNumber = s.track;
    d.discNumber = s.disc;
    d.year = s.year;
    d.durationMs = 1000.0;
    return Audio(std::move(d));
}

inline QStringList titlesOf(const QList<Audio>& audios) {
    QStringList t;
    for (const Audio& a : audios) t.append(a.title().value_or(u"<none>"_s));
    return t;
}

inline QStringList pathsOf(const QList<Audio>& audios) {
    QStringList t;
    for (const Audio& a : audios) t.append(a.path().value_or(u"<none>"_s));
    return t;
}

inline DatabaseConfig configIn(const QString& dir) {
    DatabaseConfig config;
    config.supportDir = dir;
    return config;
}

// A database in a temporary folder and the library's DAOs over it.
class LibraryDbTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse. The folder and the statement
    // log come before db because its configuration reads both, and so they also outlive it.
    QTemporaryDir tmp;
    StatementLog statements;
    std::shared_ptr<Database> db = std::make_shared<Database>([this] {
        DatabaseConfig config = configIn(tmp.path());
        config.statementObserver = statements.observer();
        return config;
    }());
    LibraryImportDao importer{db};
    LibraryQueryDao queries{db};
    LibraryCollectionsDao collections{db};
    LibraryCoverDao albumArt{db};

    template <typename T>
    T sync(QCoro::Task<T> task) {
        return awaitSync(std::move(task));
    }
    void sync(QCoro::Task<void> task) { awaitSync(std::move(task)); }

    // The titles of row ids, as a list reads them (a gone one as "<gone>").
    QList<Audio> found(const QList<qint64>& ids) {
        QList<Audio> out;
        // A missing row becomes a placeholder instead of being skipped, so the other titles keep
        // their positions.
        for (const auto& a : sync(queries.findTracksByIds(ids)))
            out.append(a.value_or(Audio(AudioData{.title = u"<gone>"_s})));
        return out;
    }

    // Rows of a query, each row's columns joined by "|" (NULL as "-").
    QStringList rows(const QString& sql) {
        return sync(db->run([sql](SqlConnection& c) {
            QStringList out;
            c.query(sql, {}, [&](SqlStatement& st) {
                QStringList cols;
                // An empty text stays empty while NULL turns into "-", so "3|Mix||0" means an
                // empty artist, not a missing one.
                for (int i = 0; i < st.columnCount(); ++i)
                    cols.append(st.isNull(i) ? u"-"_s : st.text(i));
                out.append(cols.join(u'|'));
            });
            return out;
        }));
    }
};
