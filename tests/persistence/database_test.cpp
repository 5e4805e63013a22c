/*
 * Runs jobs on a Database from the test thread and checks what its worker does with them. A test
 * takes a config from temporary folders, posts lambdas with run or transaction and blocks on the
 * result with awaitSync, so an exception thrown inside a job surfaces in the test. Row contents
 * are then checked by a further job. The last test leaves the worker out and fills CapturedRows
 * straight from an SqlConnection.
 */
#include "persistence_test_util.h"

#include "common/persistence/captured_rows.h"

#include <QMutex>
#include <QThread>

namespace {

TEST(DatabaseWorkerThread, EveryStatementRunsOnTheWorkerInPostingOrder) {
    TempDirs dirs;
    // The observer fills the set on the worker while the test reads it on its own thread, hence
    // the mutex. Both are held by shared_ptr and copied into the lambda, so they live as long as
    // the observer does.
    auto threads = std::make_shared<QSet<QThread*>>();
    auto mutex = std::make_shared<QMutex>();
    DatabaseConfig config = dirs.config();
    config.statementObserver = [threads, mutex](const QString&) {
        QMutexLocker lock(mutex.get());
        threads->insert(QThread::currentThread());
    };
    {
        Database db(config);
        // 100 jobs posted at once from the UI thread complete in order.
        std::vector<Future<qint64>> results;
        // Every job is posted before the first result is awaited. Row ids in a fresh table start
        // at 1, so the id shows a job's place in the order: job 0 must return 1 and job 99 must
        // return 100.
        for (int i = 0; i < 100; ++i) {
            results.push_back(startFuture(db.run([i](SqlConnection& c) {
                c.insert(ArtistTableCompanion::insert(u"artist %1"_s.arg(i)));
                return c.lastInsertRowId();
            })));
        }
        for (int i = 0; i < 100; ++i) EXPECT_EQ(awaitSync(toTask(results[i])), i + 1);
        awaitSync(db.reclaimDiskSpace());
        // Declared after db and so released before the Database is destroyed: a statement run
        // while closing can still enter the observer.
        QMutexLocker lock(mutex.get());
        EXPECT_EQ(*threads, QSet<QThread*>{db.workerThread()});
        EXPECT_NE(db.workerThread(), QThread::currentThread());
    }
}

TEST(DatabaseTransaction, AThrowingTransactionLeavesNoRowsAndPassesItsError) {
    TempDirs dirs;
    Database db(dirs.config());
    // A type known only to this test, so EXPECT_THROW passes only if the job's own exception
    // reaches the caller with its type kept.
    struct Abort : std::runtime_error {
        Abort() : std::runtime_error("abort") {}
    };
    EXPECT_THROW(awaitSync(db.transaction([](SqlConnection& c) {
                     c.insert(ArtistTableCompanion::insert(u"A"_s));
                     c.transaction([](SqlConnection& inner) {
                         inner.insert(GenreTableCompanion::insert(u"G"_s));
                     });
                     throw Abort();
                 })),
                 Abort);
    // A failing inner part rolls back only itself.
    awaitSync(db.transaction([](SqlConnection& c) {
        c.insert(ArtistTableCompanion::insert(u"B"_s));
        try {
            c.transaction([](SqlConnection& inner) {
                // The first G goes in, the second breaks the key, and both must vanish. The catch
                // hides the error from the outer transaction, which then commits B.
                inner.insert(GenreTableCompanion::insert(u"G"_s));
                inner.insert(GenreTableCompanion::insert(u"G"_s));  // duplicate key
            });
        } catch (const DatabaseException&) {
        }
    }));
    awaitSync(db.run([](SqlConnection& c) {
        EXPECT_EQ(c.select<ArtistTableData>(), QList<ArtistTableData>{{u"B"_s}});
        EXPECT_EQ(countRows(c, u"genre_table"_s), 0);
        EXPECT_FALSE(c.inTransaction());
    }));
}

TEST(DatabaseMaintenance, VacuumRunsBetweenJobsAndLogsBothLines) {
    TempDirs dirs;
    Database db(dirs.config());
    LogCapture log;
    // Posted while a long transaction is queued: it runs after it, outside it.
    auto big = startFuture(db.transaction([](SqlConnection& c) {
        for (int i = 0; i < 2000; ++i) c.insert(GenreTableCompanion::insert(u"genre %1"_s.arg(i)));
    }));
    // SQLite refuses VACUUM inside a transaction, so the success line in the log shows that the
    // vacuum ran outside the one queued before it.
    awaitSync(db.reclaimDiskSpace());
    awaitSync(toTask(big));
    EXPECT_EQ(log.messages(ReportType::info),
              (std::vector<QString>{u"Reclaiming disk space..."_s,
                                    u"Database defragmented and shrunk successfully."_s}));
    EXPECT_EQ(awaitSync(db.run([](SqlConnection& c) { return countRows(c, u"genre_table"_s); })),
              2000);
}

TEST(DatabaseMaintenance, AFailedVacuumIsLoggedAndNotThrown) {
    TempDirs dirs;
    auto config = dirs.config();
    // Without a busy timeout the vacuum fails at the first lock conflict instead of waiting for
    // the other connection.
    config.busyTimeoutMs = 0;
    Database db(config);
    awaitSync(db.run([](SqlConnection& c) { c.insert(ArtistTableCompanion::insert(u"A"_s)); }));
    SqlConnection other(dirs.dbPath());
    other.exec(u"BEGIN EXCLUSIVE"_s);
    LogCapture log;
    awaitSync(db.reclaimDiskSpace());
    other.exec(u"ROLLBACK"_s);
    const auto errors = log.messages(ReportType::error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(u"Failed to vacuum database: database is locked"_s))
        << errors[0].toStdString();
    EXPECT_EQ(log.records->at(0).tag, u"Database"_s);
    EXPECT_EQ(awaitSync(db.run([](SqlConnection& c) { return countRows(c, u"artist_table"_s); })),
              1);
}

// Bad files: a clear error on every statement, and the file left as it was.
TEST(DatabaseBadInput, UnreadableFilesFailClearlyAndStayUntouched) {
    struct Case {
        const char* name;
        std::function<QByteArray(const QString& validPath)> bytes;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"not sqlite", [](const QString&) { return QByteArray(4096, 'x'); },
         "file is not a database"},
        {"truncated", [](const QString& valid) { return readFile(valid).left(3000); }, "malformed"},
    };
    TempDirs source;
    {
        // Closed at the end of this block, before its file is read as raw bytes. The 500 tracks
        // make it far longer than the 3000 bytes that the truncated case keeps, so the header
        // survives and later content is gone.
        Database db(source.config());
        awaitSync(db.transaction([](SqlConnection& c) {
            for (int i = 0; i < 500; ++i)
                c.insert(TrackTableCompanion::insert(u"t"_s, u"/%1.mp3"_s.arg(i)));
        }));
    }
    for (const auto& test : cases) {
        TempDirs dirs;
        writeFile(dirs.dbPath(), test.bytes(source.dbPath()));
        const QByteArray before = readFile(dirs.dbPath());
        Database db(dirs.config());
        // The second attempt must fail like the first: a failed opening may not leave a state in
        // which later statements seem to work.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                awaitSync(
                    db.run([](SqlConnection& c) { return c.select<TrackTableData>().size(); }));
                ADD_FAILURE() << test.name << ": no error";
            } catch (const UnreadableDatabaseException& e) {
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(test.error))) << e.what();
                EXPECT_EQ(e.path(), dirs.dbPath());
            }
        }
        EXPECT_EQ(readFile(dirs.dbPath()), before) << test.name;

        // Set aside: kept beside with its bytes, and a new empty database in its place.
        const QString aside = awaitSync(db.setAside());
        EXPECT_EQ(QFileInfo(aside).path(), QFileInfo(dirs.dbPath()).path());
        EXPECT_TRUE(aside.startsWith(dirs.dbPath() + u".unreadable-"_s)) << aside.toStdString();
        EXPECT_EQ(readFile(aside), before) << test.name;
        EXPECT_EQ(
            awaitSync(db.run([](SqlConnection& c) { return c.select<TrackTableData>().size(); })),
            0);
        EXPECT_NE(readFile(dirs.dbPath()), before);
    }
}

TEST(DatabaseBadInput, AnUncreatableFolderFailsEveryStatement) {
    TempDirs dirs;
    // A regular file stands where a parent folder is needed, so the support folder cannot be
    // created. The job is empty, which leaves the opening as the source of the error.
    writeFile(dirs.root.filePath(u"plain-file"_s), "x");
    auto config = dirs.config();
    config.supportDir = dirs.root.filePath(u"plain-file/support"_s);
    Database db(config);
    for (int i = 0; i < 2; ++i) {
        try {
            awaitSync(db.run([](SqlConnection&) {}));
            ADD_FAILURE() << "no error";
        } catch (const DatabaseException& e) {
            EXPECT_TRUE(e.message().contains(u"Cannot create the directory"_s)) << e.what();
        }
    }
}

TEST(DatabaseBadInput, AFullDiskFailsTheBatchAndKeepsEarlierRows) {
    TempDirs dirs;
    Database db(dirs.config());
    awaitSync(db.run([](SqlConnection& c) { c.insert(ArtistTableCompanion::insert(u"kept"_s)); }));
    // Cap the file at its current size plus a little: a stand-in for a full disk.
    awaitSync(db.run([](SqlConnection& c) {
        // The limit belongs to the open connection and is not stored in the file, so it is set
        // through the Database itself. With 40 pages in use the cap would be 42, and 5000 tracks
        // need far more than two new pages.
        const qint64 pages = std::get<qint64>(*c.queryValue(u"PRAGMA page_count"_s));
        c.exec(u"PRAGMA max_page_count = %1"_s.arg(pages + 2));
    }));
    try {
        awaitSync(db.transaction([](SqlConnection& c) {
            for (int i = 0; i < 5000; ++i)
                c.insert(TrackTableCompanion::insert(u"t"_s, u"/%1.mp3"_s.arg(i)));
        }));
        ADD_FAILURE() << "no error";
    } catch (const DatabaseException& e) {
        EXPECT_TRUE(e.message().contains(u"full"_s)) << e.what();
    }
    awaitSync(db.run([](SqlConnection& c) {
        EXPECT_EQ(countRows(c, u"track_table"_s), 0);
        EXPECT_EQ(c.select<ArtistTableData>(), QList<ArtistTableData>{{u"kept"_s}});
    }));
}

// Captured rows read back what the statement held, including SQLite's own conversions.
TEST(CapturedRows, ReadBackEveryKindOfValue) {
    TempDirs dirs;
    SqlConnection c(dirs.root.filePath(u"captured.db"_s));
    // Six columns, as in both halves of the UNION. The rows are read after the query has returned,
    // so the captured values must outlast the statement.
    CapturedRows rows(6);
    c.query(
        u"SELECT NULL, 42, 2.5, 'Ä text', x'00ff', 7 UNION ALL SELECT 'x', -1, 180000.0, '', x'', NULL"_s,
        {}, [&](SqlStatement& st) { rows.append(st); });
    ASSERT_EQ(rows.size(), 2);
    const auto first = rows.row(0);
    EXPECT_TRUE(first.isNull(0));
    EXPECT_EQ(first.optionalText(0), std::nullopt);
    EXPECT_EQ(first.integer(1), 42);
    // The same stored integer is read as 42, 42.0 and "42". Further down, the real 2.5 read as an
    // integer is cut to 2.
    EXPECT_EQ(first.real(1), 42.0);
    EXPECT_EQ(first.text(1), u"42"_s);
    EXPECT_EQ(first.optionalReal(2), 2.5);
    EXPECT_EQ(first.integer(2), 2);
    EXPECT_EQ(first.text(3), u"Ä text"_s);
    EXPECT_EQ(first.utf8(4).toByteArray(), QByteArray("\x00\xff", 2));
    EXPECT_EQ(first.optionalInteger(5), 7);
    const auto second = rows.row(1);
    EXPECT_EQ(second.text(0), u"x"_s);
    EXPECT_EQ(second.integer(1), -1);
    EXPECT_EQ(second.real(2), 180000.0);
    // Empty is not null: '' must come back as a present, empty string, since nullopt would not
    // compare equal, and x'' must not count as null.
    EXPECT_EQ(second.optionalText(3), QString());
    EXPECT_FALSE(second.isNull(4));
    EXPECT_TRUE(second.isNull(5));
}

}  // namespace
