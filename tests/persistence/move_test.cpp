/*
 * Checks how opening a Database moves a file set from documents/ to support/. makeOldDatabase
 * leaves a main file whose rows are still in its -wal, so a move that loses or mismatches the -wal
 * shows up as a wrong artist count. The tests then look at the path in use, the files left in
 * either folder and the log. FailingFileOps, handed over in the config, breaks the move at a
 * chosen copy or rename, after which a second Database plays the next start.
 */
#include "persistence_test_util.h"

namespace {

const QString kName = u"org.brimwell.Tavelune.sqlite"_s;

// An old database in documents/ whose newest rows live only in its -wal.
void makeOldDatabase(const TempDirs& dirs, int rows, bool withWal = true) {
    QTemporaryDir scratch;
    const QString path = scratch.filePath(kName);
    SqlConnection c(path);
    // With automatic checkpoints off, new rows stay in the -wal. The checkpoint after
    // Migrator::open first pushes the schema into the main file, so that file alone is a valid
    // database with no artists.
    c.exec(u"PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0"_s);
    Migrator::open(c);
    c.exec(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    for (int i = 0; i < rows; ++i) c.insert(ArtistTableCompanion::insert(u"old %1"_s.arg(i)));
    QDir().mkpath(dirs.documents());
    // Copied while open, so the rows are in the -wal and not yet in the main file.
    QFile::copy(path, QDir(dirs.documents()).filePath(kName));
    if (withWal) QFile::copy(path + u"-wal"_s, QDir(dirs.documents()).filePath(kName + u"-wal"_s));
}

qint64 artistCount(Database& db) {
    return awaitSync(db.run([](SqlConnection& c) { return countRows(c, u"artist_table"_s); }));
}

QStringList filesIn(const QString& dir) {
    // Hidden entries and folders are listed too, so a leftover staging folder cannot go unnoticed.
    // Sorting by name lets the result be compared with a fixed list.
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// Fails the n-th call of one operation.
class FailingFileOps : public FileOps {
public:
    FailingFileOps(QString op, int failOn) : op_(std::move(op)), failOn_(failOn) {}
    void copy(const QString& from, const QString& to) override {
        hit(u"copy"_s);
        FileOps::copy(from, to);
    }
    void rename(const QString& from, const QString& to) override {
        hit(u"rename"_s);
        FileOps::rename(from, to);
    }

private:
    void hit(const QString& op) {
        // The count rises only for the chosen operation, as && stops before ++calls_ otherwise.
        // With "copy" and 2, the first copy works, the second throws before touching the disk, and
        // later ones work again.
        if (op == op_ && ++calls_ == failOn_) throw DatabaseException(u"No space left on device"_s);
    }
    QString op_;
    int failOn_;
    int calls_ = 0;
};

TEST(DatabaseMove, MovesTheMainFileWithItsWalAndOpensTheMovedData) {
    TempDirs dirs;
    makeOldDatabase(dirs, 3);
    LogCapture log;
    Database db(dirs.config());
    EXPECT_EQ(artistCount(db), 3);  // the rows that were only in the -wal
    EXPECT_EQ(awaitSync(db.filePath()), dirs.dbPath());
    const QString oldPath = QDir(dirs.documents()).filePath(kName);
    EXPECT_EQ(log.messages(ReportType::info),
              (std::vector<QString>{
                  u"Found old database file at "_s + oldPath + u", moving to "_s + dirs.dbPath(),
                  u"Found old database file at "_s + oldPath + u"-wal, moving to "_s +
                      dirs.dbPath() + u"-wal"_s}));
    EXPECT_TRUE(filesIn(dirs.documents()).isEmpty());
    EXPECT_FALSE(filesIn(dirs.support()).join(u' ').contains(u"move-"_s));
}

TEST(DatabaseMove, FilesInBothPlacesMoveNothing) {
    TempDirs dirs;
    makeOldDatabase(dirs, 3);
    { Database fresh(dirs.config()); }  // moves; now put another old set in documents
    makeOldDatabase(dirs, 5);
    Database db(dirs.config());
    // Three rows and not five: the database already in support/ wins, and the second old set stays
    // in documents/ untouched.
    EXPECT_EQ(artistCount(db), 3);
    EXPECT_EQ(filesIn(dirs.documents()), (QStringList{kName, kName + u"-wal"_s}));
}

TEST(DatabaseMove, SideFilesNeverMoveWithoutOrOntoAnotherDatabase) {
    // A -wal in documents/ without its main file stays where it is.
    TempDirs orphan;
    makeOldDatabase(orphan, 3);
    QFile::remove(QDir(orphan.documents()).filePath(kName));
    {
        Database db(orphan.config());
        EXPECT_EQ(artistCount(db), 0);
    }
    EXPECT_EQ(filesIn(orphan.documents()), QStringList{kName + u"-wal"_s});

    // A stray -wal in support/ is not paired with the old database: that one keeps
    // being used where it is, with its own rows.
    TempDirs stray;
    makeOldDatabase(stray, 3);
    // SQLite finds a -wal by the name of its main file, so a database moved to this path would be
    // paired with foreign content.
    writeFile(stray.dbPath() + u"-wal"_s, "stray");
    LogCapture log;
    Database db(stray.config());
    EXPECT_EQ(artistCount(db), 3);
    EXPECT_EQ(awaitSync(db.filePath()), QDir(stray.documents()).filePath(kName));
    EXPECT_FALSE(QFile::exists(stray.dbPath()));
    EXPECT_EQ(log.messages(ReportType::warning).size(), 1u);
}

TEST(DatabaseMove, AFailedCopyKeepsTheOldSetInUseAndTheNextStartMovesIt) {
    TempDirs dirs;
    makeOldDatabase(dirs, 3);
    const QByteArray oldMain = readFile(QDir(dirs.documents()).filePath(kName));
    {
        auto config = dirs.config();
        config.fileOps = std::make_shared<FailingFileOps>(u"copy"_s, 2);  // the -wal
        LogCapture log;
        Database db(config);
        EXPECT_EQ(artistCount(db), 3);
        const auto warnings = log.messages(ReportType::warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(
            warnings[0].startsWith(u"Failed to migrate database files: No space left on device"_s));
        // The copy of the main file had succeeded before the -wal failed, so an empty folder means
        // that it was cleared away again.
        EXPECT_TRUE(filesIn(dirs.support()).isEmpty())
            << filesIn(dirs.support()).join(u' ').toStdString();
    }
    Database db(dirs.config());
    EXPECT_EQ(artistCount(db), 3);
    EXPECT_EQ(awaitSync(db.filePath()), dirs.dbPath());
    EXPECT_TRUE(filesIn(dirs.documents()).isEmpty());
}

TEST(DatabaseMove, AMoveCutShortWhilePlacingFilesIsFinishedNextTime) {
    TempDirs dirs;
    makeOldDatabase(dirs, 3);
    {
        // Staging renamed, the -wal placed, then the main file's rename fails.
        auto config = dirs.config();
        config.fileOps = std::make_shared<FailingFileOps>(u"rename"_s, 3);
        Database db(config);
        EXPECT_EQ(artistCount(db), 3);
        EXPECT_EQ(awaitSync(db.filePath()), QDir(dirs.documents()).filePath(kName));
    }
    // The -wal goes first and the main file last, so a main file in support/ marks a finished
    // move. Unlike the stray -wal in the test above, this one belongs to a move under way, and the
    // next start must carry on with it.
    EXPECT_TRUE(QFile::exists(dirs.dbPath() + u"-wal"_s));
    EXPECT_FALSE(QFile::exists(dirs.dbPath()));
    Database db(dirs.config());
    EXPECT_EQ(artistCount(db), 3);
    EXPECT_EQ(awaitSync(db.filePath()), dirs.dbPath());
    EXPECT_TRUE(filesIn(dirs.documents()).isEmpty());
}

TEST(DatabaseMove, NoDocumentsFolderUsesTheSupportFolderWithAWarning) {
    TempDirs dirs;
    auto config = dirs.config();
    config.documentsDir.clear();
    LogCapture log;
    Database db(config);
    // The missing folder is no error: the database is created in support/ and works, and the
    // warning is the only trace.
    EXPECT_EQ(artistCount(db), 0);
    EXPECT_EQ(log.messages(ReportType::warning),
              std::vector<QString>{
                  u"Application documents directory not found or inaccessible: no documents "
                  "directory, tavelune is now using support directory anyways!"_s});
    EXPECT_EQ(log.records->at(0).tag, u"DatabaseModule"_s);
}

}  // namespace
