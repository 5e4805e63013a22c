/*
 * Drives a share button inside a shown window and checks the two results of a click: the share
 * text on the clipboard and a toast with provider buttons. The fixture puts each button into one
 * window, finds the toast through that window, and records opened addresses in place of a browser.
 * A click on a provider button therefore ends in the recorded list, where its address can be
 * compared.
 */
#include "common/view/stream_provider/share_button.h"
#include "common/view/build_context_x.h"
#include "common/view/stream_provider/stream_provider_share_button.h"
#include "common/view/stream_provider/web_url_opener.h"
#include "l10n/localization_scope.h"
#include "player/player_test_audios.h"
#include "support/recording_url_opener.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ShareButtonTest : public ::testing::Test {
protected:
    // add() goes through the window's layout, so the layout must exist before the first button.
    void SetUp() override {
        window.resize(800, 600);
        new QVBoxLayout(&window);
    }

    ShareButton* add(bool active, const Audio& audio) {
        auto* button = new ShareButton(active, audio, &window);
        window.layout()->addWidget(button);
        window.show();
        return button;
    }
    // Empty both when no toast is up and when several are, so a test that expects no buttons also
    // counts the toasts.
    QList<StreamProviderShareButton*> rowButtons() {
        const auto toasts = BuildContextX::toasts(&window);
        if (toasts.size() != 1) return {};
        return toasts.front()->findChildren<StreamProviderShareButton*>();
    }

    LocalizationScope l10n{QStringList{u"en"_s}};
    QWidget window;
    RecordingUrlOpener::Installed browser;
    // Bound to the installed opener's list, so it must be declared after browser.
    QList<QUrl>& opened = browser.opener->opened;
};

TEST_F(ShareButtonTest, ShareTextIsTheUrlElseArtistAndTitleWithEmptyPartsKept) {
    EXPECT_EQ(ShareButton::shareText(episodeAudio(u"ep"_s)), u"https://pod.test/ep.mp3"_s);
    EXPECT_EQ(ShareButton::shareText(localAudio(u"Song"_s)), u" - Song"_s);
    EXPECT_EQ(ShareButton::shareText(Audio(AudioData{.path = u"/a.mp3"_s, .artist = u"Band"_s})),
              u"Band - "_s);
    EXPECT_EQ(ShareButton::shareText(
                  Audio(AudioData{.path = u"/a.mp3"_s, .title = u"T"_s, .artist = u"A"_s})),
              u"A - T"_s);
}

TEST_F(ShareButtonTest, AnEpisodeSharesItsUrlAndTheSingleSearchButtonOpensIt) {
    auto* share = add(true, episodeAudio(u"ep"_s));
    EXPECT_EQ(share->toolTip(), u"Share"_s);
    share->click();
    const auto buttons = rowButtons();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"https://pod.test/ep.mp3"_s);
    buttons.front()->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), QUrl(u"https://pod.test/ep.mp3"_s));
}

TEST_F(ShareButtonTest, ALocalTitleOffersTheFiveSearches) {
    add(true, localAudio(u"Song"_s))->click();
    EXPECT_EQ(rowButtons().size(), 5);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u" - Song"_s);
}

// The toast still appears for a file: address, but without a provider button that could open it.
TEST_F(ShareButtonTest, AnAddressThatIsNotAWebAddressIsNeverOffered) {
    add(true, Audio(AudioData{
                  .url = u"file:///etc/passwd"_s, .audioType = AudioType::radio, .uuid = u"u"_s}))
        ->click();
    EXPECT_EQ(BuildContextX::toasts(&window).size(), 1);
    EXPECT_TRUE(rowButtons().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ShareButtonTest, InactiveIsDisabled) {
    auto* share = add(false, localAudio(u"Song"_s));
    EXPECT_FALSE(share->isEnabled());
    // QAbstractButton::click() does nothing on a disabled button, so no toast may follow.
    share->click();
    EXPECT_TRUE(BuildContextX::toasts(&window).isEmpty());
}

}  // namespace
