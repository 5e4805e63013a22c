/*
 * Checks the three texts made for an audio type, its label, its backup name and its search hint,
 * against fixed English wording, then tries the hint once more with a table that answers with
 * empty texts.
 */
#include "common/data/audio_type_l10n.h"

#include "l10n/app_localizations_en.h"

#include <QList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Stands for a table whose texts of these two messages are empty.
class EmptySearchAndLocal : public AppLocalizationsEn {
public:
    QString search() const override { return {}; }
    QString local() const override { return {}; }
};

}  // namespace

TEST(AudioTypeL10n, LabelsBackupNamesAndSearchHints) {
    const AppLocalizationsEn en;
    struct Case {
        AudioType type;
        QString label, backupName, searchHint;
    };
    const QList<Case> cases{
        {AudioType::local, u"Local Audio"_s, u"Pinned albums and playlists"_s, u"Search: Local"_s},
        {AudioType::radio, u"Radio"_s, u"Starred stations"_s, u"Search: Station"_s},
        {AudioType::podcast, u"Podcast"_s, u"Podcast subscriptions"_s, u"Search: Podcast"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localize(c.type, en), c.label);
        EXPECT_EQ(localizedBackupName(c.type, en), c.backupName);
        EXPECT_EQ(localizedSearchHint(c.type, en), c.searchHint);
    }
    // Both words come from the table and are empty here, so just the joining colon and space
    // remain: an empty text is no error.
    EXPECT_EQ(localizedSearchHint(AudioType::local, EmptySearchAndLocal()), u": ");
}
