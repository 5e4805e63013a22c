/*
 * Checks the dialog that lists a stream's announced metadata as one button per field, found by
 * names such as icy-url. Each test builds a dialog from hand-made metadata and reads the buttons'
 * texts or clicks them. Clicks end in a recording opener that is installed for the length of the
 * test, so the list of opened addresses shows what would have gone to the browser.
 */
#include "player/view/mpv_metadata_dialog.h"
#include "l10n/localization_scope.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "support/recording_url_opener.h"

#include <QAction>
#include <QKeySequence>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

MpvMetaData mpvDialogMetadata(const QString& icyUrl) {
    return MpvMetaData(u"128"_s, u"Jazz"_s, u"Night FM"_s, icyUrl, u""_s, u""_s, u""_s,
                       u"Band - Song"_s);
}

TEST(MpvMetadataDialogTest, RowsRunFromTheTitleToTheBitRate) {
    LocalizationScope l10n{QStringList{u"en"_s}};
    ServiceRegistry services;
    StateScope scope(services, {});
    MpvMetadataDialog dialog(scope, std::nullopt, mpvDialogMetadata(u"https://night.test"_s));
    QStringList keys;
    // The prefix leaves out the dialog's other buttons, and the comparison covers the order of the
    // rows as well as their names.
    for (auto* row : dialog.findChildren<QPushButton*>())
        if (row->objectName().startsWith(u"icy-"_s)) keys << row->objectName();
    EXPECT_EQ(keys,
              (QStringList{u"icy-title"_s, u"icy-description"_s, u"icy-pub"_s, u"icy-audio-info"_s,
                           u"icy-url"_s, u"icy-name"_s, u"icy-genre"_s, u"icy-br"_s}));
    EXPECT_TRUE(dialog.row(u"icy-br"_s)->text().endsWith(u"128"_s));
}

// What a stream announces is outside text: an "&" shows as it is, marks no shortcut and
// stays in the address that opens.
TEST(MpvMetadataDialogTest, AmpersandsInTheStreamsTextsShowAsTheyAre) {
    LocalizationScope l10n{QStringList{u"en"_s}};
    ServiceRegistry services;
    StateScope scope(services, {});
    RecordingUrlOpener::Installed browser;
    MpvMetadataDialog dialog(
        scope, std::nullopt,
        MpvMetaData(u"128"_s, u"Jazz & Blues"_s, u"Night FM"_s, u"https://h.test/s?a=1&b=2"_s,
                    u""_s, u""_s, u""_s, u"Simon & Garfunkel - Song"_s));
    // QAction's icon text is the label without shortcut marks: a doubled "&" becomes one and a
    // single one vanishes. "Jazz && Blues" on the button thus reads "Jazz & Blues", while an
    // unescaped "&" would be missing here.
    const auto shown = [&](const QString& key) {
        return QAction(dialog.row(key)->text()).iconText();
    };
    EXPECT_EQ(shown(u"icy-title"_s), u"icy-title\nSimon & Garfunkel - Song"_s);
    EXPECT_EQ(shown(u"icy-genre"_s), u"icy-genre\nJazz & Blues"_s);
    EXPECT_EQ(shown(u"icy-url"_s), u"icy-url\nhttps://h.test/s?a=1&b=2"_s);
    EXPECT_TRUE(QKeySequence::mnemonic(dialog.row(u"icy-title"_s)->text()).isEmpty());
    dialog.row(u"icy-url"_s)->click();
    // The address must come from the metadata and not from the button's text, where the "&" is
    // doubled.
    EXPECT_EQ(browser.opener->opened, QList<QUrl>{QUrl(u"https://h.test/s?a=1&b=2"_s)});
}

TEST(MpvMetadataDialogTest, TheAnnouncedUrlOpensOnlyAsAWebAddress) {
    LocalizationScope l10n{QStringList{u"en"_s}};
    ServiceRegistry services;
    StateScope scope(services, {});
    RecordingUrlOpener::Installed browser;
    // The scheme decides: https and http open, while file, javascript, smb and an empty address
    // open nothing.
    for (const auto& [url, opens] :
         {std::pair{u"https://night.test/home"_s, true}, std::pair{u"http://night.test"_s, true},
          std::pair{u"file:///etc/passwd"_s, false}, std::pair{u"javascript:alert(1)"_s, false},
          std::pair{u"smb://night.test/share"_s, false}, std::pair{u""_s, false}}) {
        MpvMetadataDialog dialog(scope, std::nullopt, mpvDialogMetadata(url));
        dialog.row(u"icy-url"_s)->click();
        dialog.row(u"icy-name"_s)->click();  // other rows open nothing
        EXPECT_EQ(browser.opener->opened, opens ? QList<QUrl>{QUrl(url)} : QList<QUrl>{})
            << url.toStdString();
        // The opener is shared by all passes, so it is emptied to let the next one count only its
        // own clicks.
        browser.opener->opened.clear();
    }
}

}  // namespace
