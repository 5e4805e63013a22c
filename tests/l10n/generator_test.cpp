/*
 * Runs the localization generator as a child process on a throwaway copy of its data and judges it
 * by exit code, error output and generated files. A GeneratorRun copies the catalogue and the
 * locale files when it is built; a test then edits the copy, calls run() and reads the results, in
 * that order, because errors and outputs exist only after the run. The broken-data test is a table
 * that pairs an edit with the message it must cause.
 */
#include "l10n/l10n_test_paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// A copy of the data that a case may break, and the generator run on it as the build runs it.
class GeneratorRun {
public:
    // The directories come first because QFile::copy() does not create them. Everything lives in a
    // temporary directory that goes away with the object, so two runs share no files and the
    // source data stays as it is.
    GeneratorRun() {
        const QString source = QString::fromUtf8(TAVELUNE_L10N_DATA_DIR);
        QDir().mkpath(data() + u"/locales"_s);
        QFile::copy(source + u"/catalogue.json"_s, data() + u"/catalogue.json"_s);
        for (const QString& name :
             QDir(source + u"/locales"_s).entryList({u"*.json"_s}, QDir::Files)) {
            QFile::copy(source + u"/locales/"_s + name, data() + u"/locales/"_s + name);
        }
    }

    QString data() const { return dir_.path() + u"/data"_s; }

    // Replaces one exact piece of a data file; fails the test when the piece is not there.
    void edit(const QString& file, const QString& from, const QString& to) {
        // The ASSERT macros return from edit() alone: the failure is recorded, but the calling
        // test goes on with the unedited file.
        QFile f(data() + u'/' + file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        ASSERT_TRUE(text.contains(from)) << file.toStdString() << " lacks " << from.toStdString();
        // replace() changes every occurrence, so `from` needs enough of its surroundings to match
        // nothing but the piece meant.
        text.replace(from, to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // Gives the generator's exit code, or -1 when it does not start, takes longer than 60 seconds
    // or crashes. No test expects -1, so none of these can pass for success (0) or for a reported
    // data error (1). errors_ is set only when the process has finished.
    int run() {
        QProcess process;
        process.start(
            QString::fromUtf8(TAVELUNE_PYTHON),
            {QString::fromUtf8(TAVELUNE_L10N_GENERATOR), u"--catalogue"_s,
             data() + u"/catalogue.json"_s, u"--locales"_s, data() + u"/locales"_s, u"--template"_s,
             QString::fromUtf8(TAVELUNE_L10N_TEMPLATE), u"--out"_s, dir_.path() + u"/out"_s});
        if (!process.waitForFinished(60000)) return -1;
        errors_ = QString::fromUtf8(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    const QString& errors() const { return errors_; }
    bool generated(const QString& name) const {
        return QFile::exists(dir_.path() + u"/out/"_s + name);
    }
    // A file that cannot be opened reads as an empty string, so a check that a text is absent also
    // passes when the file is.
    QString source(const QString& name) const {
        QFile f(dir_.path() + u"/out/"_s + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
    QString errors_;
};

struct BrokenData {
    const char* name;
    // Applied to a fresh copy before the generator runs on it.
    std::function<void(GeneratorRun&)> breakIt;
    QString error;  // what the message must name
};

}  // namespace

// The unedited copy has to pass, or the failures expected of the broken copies would prove nothing
// about the edits.
TEST(Generator, AcceptsTheData) {
    GeneratorRun run;
    ASSERT_EQ(run.run(), 0) << run.errors().toStdString();
    EXPECT_TRUE(run.generated(u"app_localizations.h"_s));
    EXPECT_TRUE(run.generated(u"app_localizations_pt_br.cpp"_s));
}

TEST(Generator, MissingTextsFallBack) {
    GeneratorRun run;
    // Takes out the whole line with its comma and newline, so the JSON stays valid and just the
    // key is gone. The next edit keeps the key but empties its text, which must count as missing
    // too.
    run.edit(u"locales/de.json"_s, u"    \"regionNone\": \"Keine\",\n"_s, u""_s);
    run.edit(u"locales/de.json"_s, u"    \"retry\": \"Erneut versuchen\",\n"_s,
             u"    \"retry\": \"\",\n"_s);
    run.edit(u"locales/pt_BR.json"_s, u"    \"regionIran\": \"Irã\",\n"_s, u""_s);
    ASSERT_EQ(run.run(), 0) << run.errors().toStdString();
    // Missing or empty: English, never an empty text.
    EXPECT_TRUE(
        run.source(u"app_localizations_de.cpp"_s)
            .contains(u"AppLocalizationsDe::regionNone() const {\n    return u\"None\"_s;"));
    EXPECT_TRUE(run.source(u"app_localizations_de.cpp"_s)
                    .contains(u"AppLocalizationsDe::retry() const {\n    return u\"Retry\"_s;"));
    // Not overridden: pt's "Irão" answers.
    EXPECT_FALSE(run.source(u"app_localizations_pt_br.cpp"_s).contains(u"regionIran"));
    // Proves that the file was read and holds other overrides; an empty source() would satisfy the
    // check above as well.
    EXPECT_TRUE(run.source(u"app_localizations_pt_br.cpp"_s).contains(u"regionCaymanislands"));
}

TEST(Generator, StopsTheBuildOnBrokenData) {
    const QString catalogue = u"catalogue.json"_s;
    const QList<BrokenData> cases{
        {"unknown key in a locale",
         [](GeneratorRun& r) {
             // The catalogue spells this key retryngInSeconds, as the missing-placeholder case
             // below shows, so the spelling used here is unknown to it.
             r.edit(u"locales/de.json"_s, u"\"regionNone\": \"Keine\""_s,
                    u"\"retryingInSeconds\": \"x\", \"regionNone\": \"Keine\""_s);
         },
         u"de.json: retryingInSeconds: unknown key"_s},
        {"unknown placeholder in a locale",
         [](GeneratorRun& r) { r.edit(u"locales/ja.json"_s, u"({count})"_s, u"({cnt})"_s); },
         u"playAllEpisodes: unknown placeholder {cnt}"_s},
        {"placeholder in a message without arguments",
         [](GeneratorRun& r) { r.edit(u"locales/de.json"_s, u"\"Keine\""_s, u"\"Keine {x}\""_s); },
         u"regionNone: unknown placeholder {x}"_s},
        {"argument twice in a locale",
         [](GeneratorRun& r) {
             // The name is a known one, so only counting its uses can catch this.
             r.edit(u"locales/ja.json"_s, u"({count})"_s, u"({count}{count})"_s);
         },
         u"playAllEpisodes: placeholder {count} appears more than once"_s},
        {"stray brace",
         [catalogue](GeneratorRun& r) {
             r.edit(catalogue, u"\"Play all {count}\""_s, u"\"Play all {count\""_s);
         },
         u"playAllEpisodes: unmatched brace"_s},
        {"English text without its placeholder",
         [catalogue](GeneratorRun& r) {
             r.edit(catalogue, u"\"Retrying in {seconds} seconds\""_s,
                    u"\"Retrying in seconds\""_s);
         },
         u"retryngInSeconds: placeholder {seconds} is missing"_s},
        {"count message worded once in a language with forms",
         [](GeneratorRun& r) {
             // The old object of forms moves under the key "x", which keeps the braces balanced
             // and the file parseable while titleCount becomes a plain string.
             r.edit(u"locales/ru.json"_s, u"\"titleCount\": {"_s,
                    u"\"titleCount\": \"{count} треков\", \"x\": {"_s);
         },
         u"ru.json: titleCount: a count message needs the plural forms one, few, many"_s},
        {"count message missing a form",
         [](GeneratorRun& r) { r.edit(u"locales/ar.json"_s, u"\"two\": \"مقطعان\", "_s, u""_s); },
         u"ar.json: titleCount: plural form(s) two missing"_s},
        {"count message with a form its language lacks",
         [](GeneratorRun& r) {
             // German gets a complete set of forms plus "few", so it is the surplus that is
             // refused here, not a gap.
             r.edit(u"locales/de.json"_s, u"\"titleCount\": {"_s,
                    u"\"titleCount\": {\"few\": \"{count} Titel\", "_s);
         },
         u"de.json: titleCount: plural form(s) few not used in de"_s},
        {"count chosen by a text argument",
         [catalogue](GeneratorRun& r) {
             r.edit(
                 catalogue,
                 u"\"key\": \"titleCount\", \"args\": [{\"name\": \"count\", \"type\": \"int\"}]"_s,
                 u"\"key\": \"titleCount\", \"args\": [{\"name\": \"count\", \"type\": \"text\"}]"_s);
         },
         u"titleCount: plural 'count' is not an int argument"_s},
        {"empty English text",
         [catalogue](GeneratorRun& r) {
             r.edit(catalogue, u"\"en\": \"Other\""_s, u"\"en\": \"\""_s);
         },
         u"localPictureTypeOther: the English text is missing"_s},
        {"message missing from a family",
         [catalogue](GeneratorRun& r) {
             // One region less leaves 249, so the full family has 250.
             r.edit(catalogue,
                    u"    {\"key\": \"regionChad\", \"family\": \"region\", \"en\": \"Chad\"},\n"_s,
                    u""_s);
         },
         u"family region has 249 messages"_s},
        {"key twice",
         [catalogue](GeneratorRun& r) {
             // Renaming instead of adding keeps the size of the family at 250, so the count check
             // has nothing to report and the duplicate must be found by itself.
             r.edit(catalogue, u"\"key\": \"regionChad\""_s, u"\"key\": \"regionChile\""_s);
         },
         u"regionChile: key appears twice"_s},
        {"not JSON",
         [catalogue](GeneratorRun& r) {
             // Without the comma the parser stops at the entry that follows. The expected text
             // ends before the line number, so the catalogue can grow without breaking this case.
             r.edit(catalogue, u"\"en\": \"Chad\"},"_s, u"\"en\": \"Chad\"}"_s);
         },
         u"catalogue.json: line"_s},
        {"locale file missing",
         [](GeneratorRun& r) { ASSERT_TRUE(QFile::remove(r.data() + u"/locales/sv.json"_s)); },
         u"sv.json: file is missing"_s},
        {"locale file not in the catalogue",
         [](GeneratorRun& r) {
             QFile f(r.data() + u"/locales/nb.json"_s);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // A well-formed file with no texts, so that being unlisted is all there is to
             // complain about.
             f.write(R"({"locale": "nb", "texts": {}})");
         },
         u"nb.json: locale is not in the catalogue's list"_s},
    };
    for (const BrokenData& c : cases) {
        // A new copy for each case, or the damage would add up and a message could come from an
        // earlier edit.
        GeneratorRun run;
        c.breakIt(run);
        EXPECT_EQ(run.run(), 1) << c.name;
        // An uncaught Python exception also exits with 1, so it is the message that tells a
        // reported error from a crash.
        EXPECT_TRUE(run.errors().contains(c.error)) << c.name << ": " << run.errors().toStdString();
        // The output directory belongs to this run, so a header found here would have been written
        // from the broken data.
        EXPECT_FALSE(run.generated(u"app_localizations.h"_s)) << c.name;
    }
}
