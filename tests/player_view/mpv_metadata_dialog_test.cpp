#include "l10n/localization_scope.h"
#include "player/view/mpv_metadata_dialog.h"
#include "support/recording_url_opener.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

MpvMetaData mpvDialogMetadata(const QString& icyUrl) {
    return MpvMetaData(u"128"_s, u"Jazz"_s, u"Night FM"_s, icyUrl, u""_s, u""_s, u""_s, u"Band - Song"_s);
}

TEST(MpvMetadataDialogTest, RowsRunFromTheTitleToTheBitRate) {
    LocalizationScope l10n{QStringList{u"en"_s}};
    MpvMetadataDialog dialog(std::nullopt, mpvDialogMetadata(u"https://night.test"_s));
    QStringList keys;
    for (auto* row : dialog.findChildren<QPushButton*>())
        if (row->objectName().startsWith(u"icy-"_s)) keys << row->objectName();
    EXPECT_EQ(keys, (QStringList{u"icy-title"_s, u"icy-description"_s, u"icy-pub"_s, u"icy-audio-info"_s,
                                 u"icy-url"_s, u"icy-name"_s, u"icy-genre"_s, u"icy-br"_s}));
    EXPECT_TRUE(dialog.row(u"icy-br"_s)->text().endsWith(u"128"_s));
}

TEST(MpvMetadataDialogTest, TheAnnouncedUrlOpensOnlyAsAWebAddress) {
    LocalizationScope l10n{QStringList{u"en"_s}};
    RecordingUrlOpener::Installed browser;
    for (const auto& [url, opens] : {std::pair{u"https://night.test/home"_s, true},
                                    std::pair{u"http://night.test"_s, true},
                                    std::pair{u"file:///etc/passwd"_s, false},
                                    std::pair{u"javascript:alert(1)"_s, false},
                                    std::pair{u"smb://night.test/share"_s, false},
                                    std::pair{u""_s, false}}) {
        MpvMetadataDialog dialog(std::nullopt, mpvDialogMetadata(url));
        dialog.row(u"icy-url"_s)->click();
        dialog.row(u"icy-name"_s)->click();  // other rows open nothing
        EXPECT_EQ(browser.opener->opened, opens ? QList<QUrl>{QUrl(url)} : QList<QUrl>{}) << url.toStdString();
        browser.opener->opened.clear();
    }
}

}
