/*
 * Runs the build's CMake install step for the desktop component into a temporary prefix and reads
 * back what it left there. The entry's file name is taken from the media controls' root adaptor at
 * run time, so the adaptor's name, the installed entry and the icon have to agree. Renaming one of
 * them alone fails this test.
 */
#include "plugins/mpris_root_adaptor.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The keys of a desktop entry's main group.
QHash<QString, QString> desktopEntryKeys(const QString& path) {
    // A file that can't be opened gives an empty hash, so the lookups return empty strings and the
    // caller's comparisons fail.
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    bool main = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Each group header sets the flag anew, so a later group can't overwrite Name or Exec of
        // the main one.
        if (line.startsWith(u'[')) main = line == u"[Desktop Entry]";
        const qsizetype equals = line.indexOf(u'=');
        // The split is at the first equals sign: "Exec=env A=1" gives the key "Exec" and the value
        // "env A=1".
        if (main && equals > 0) keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// The install step, the desktop's part of it only, into a prefix of our own: the desktop
// entry that the media controls name, with the icon it names.
TEST(DesktopEntryTest, TheInstallStepShipsTheEntryTheMediaControlsName) {
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral(TAVELUNE_CMAKE),
                  {u"--install"_s, QStringLiteral(TAVELUNE_BUILD_DIR), u"--prefix"_s, prefix.path(),
                   u"--component"_s, u"desktop"_s});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    QObject owner;
    // The adaptor is a child of owner, which deletes it.
    const QString name = (new MprisRootAdaptor(&owner))->desktopEntry();
    ASSERT_FALSE(name.isEmpty());
    const QString entry = prefix.filePath(u"share/applications/"_s + name + u".desktop"_s);
    ASSERT_TRUE(QFile::exists(entry)) << entry.toStdString();
    const QHash<QString, QString> keys = desktopEntryKeys(entry);
    EXPECT_EQ(keys.value(u"Type"_s), u"Application"_s);
    EXPECT_EQ(keys.value(u"Name"_s), u"Tavelune"_s);
    EXPECT_EQ(keys.value(u"Exec"_s), u"tavelune"_s);
    // The list is split so that a whole item must match: "AudioVideo;" alone would not do.
    EXPECT_TRUE(keys.value(u"Categories"_s).split(u';').contains(u"Audio"_s));
    ASSERT_EQ(keys.value(u"Icon"_s), name);

    const QString icon =
        prefix.filePath(u"share/icons/hicolor/scalable/apps/"_s + name + u".svg"_s);
    ASSERT_TRUE(QFile::exists(icon)) << icon.toStdString();
    QSvgRenderer renderer(icon);
    EXPECT_TRUE(renderer.isValid());
}

}  // namespace
