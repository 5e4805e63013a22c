/*
 * Checks how a song's text becomes a search address at each streaming service, and which addresses
 * may reach the browser. The text is first cleaned of reserved characters, then built into an
 * address for the service and country, and finally handed to the opener, which accepts http and
 * https with a host. The row tests run the whole path from a button click to the recorded address,
 * and the plain tests take its steps one at a time.
 */
#include "common/view/stream_provider/stream_provider_row.h"
#include "common/view/stream_provider/stream_provider_share_button.h"
#include "common/view/stream_provider/web_url_opener.h"
#include "l10n/localization_scope.h"
#include "support/recording_url_opener.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Button = StreamProviderShareButton;

// Each reserved character becomes one space and runs are not collapsed: "50% (Live)" turns %, the
// blank and ( into three spaces, while the space left by ) falls to the trim. A text made of
// nothing but such characters ends up empty. Quotes, angle brackets and letters outside ASCII
// stay, since buildAddress escapes them.
TEST(StreamProviderTest, CleaningReplacesReservedCharactersAndTrims) {
    struct Case {
        QString text, cleaned;
    };
    const Case cases[] = {
        {u"AC/DC"_s, u"AC DC"_s},
        {u"/?#"_s, u""_s},
        {u":/?#[]@!$&'()*+,;=%"_s, u""_s},
        {u"  Simon & Garfunkel - 50% (Live)  "_s, u"Simon   Garfunkel - 50   Live"_s},
        {u"Björk – Jóga"_s, u"Björk – Jóga"_s},
        {u"a\"b<c>"_s, u"a\"b<c>"_s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Button::cleanSearchText(c.text), c.cleaned) << c.text.toStdString();
    }
}

TEST(StreamProviderTest, AddressesPerServiceAndStore) {
    struct Case {
        StreamProvider provider;
        QString text;
        // No value means the default store; Apple Music then uses us in its path.
        std::optional<QString> country;
        QString address;
    };
    const std::optional<QString> none;
    const Case cases[] = {
        {StreamProvider::youTubeMusic, u"AC DC"_s, none,
         u"https://music.youtube.com/search?q=AC%20DC"_s},
        {StreamProvider::spotify, u"AC DC"_s, none, u"https://open.spotify.com/search/AC%20DC"_s},
        {StreamProvider::appleMusic, u"AC DC"_s, none,
         u"https://music.apple.com/us/search?term=AC%20DC"_s},
        {StreamProvider::amazonMusic, u"AC DC"_s, none,
         u"https://music.amazon.com/search/AC%20DC?filter=IsLibrary%7Cfalse&sc=none"_s},
        {StreamProvider::amazon, u"AC DC"_s, none,
         u"https://www.amazon.com/s?k=AC%20DC&i=digital-music"_s},
        // Letters outside ASCII as UTF-8 escapes, in the path and in the query.
        {StreamProvider::spotify, u"Björk"_s, none,
         u"https://open.spotify.com/search/Bj%C3%B6rk"_s},
        {StreamProvider::youTubeMusic, u"東京"_s, none,
         u"https://music.youtube.com/search?q=%E6%9D%B1%E4%BA%AC"_s},
        // Characters an address cannot carry as they are never reach it raw.
        {StreamProvider::appleMusic, u"a\"b<c>|d"_s, none,
         u"https://music.apple.com/us/search?term=a%22b%3Cc%3E%7Cd"_s},
        // Ireland shops in the United Kingdom, in both Amazon services.
        {StreamProvider::amazonMusic, u"x"_s, u"ie"_s,
         u"https://music.amazon.co.uk/search/x?filter=IsLibrary%7Cfalse&sc=none"_s},
        {StreamProvider::amazon, u"x"_s, u"ie"_s,
         u"https://www.amazon.co.uk/s?k=x&i=digital-music"_s},
        {StreamProvider::amazon, u"x"_s, u"gb"_s,
         u"https://www.amazon.co.uk/s?k=x&i=digital-music"_s},
        {StreamProvider::amazon, u"x"_s, u"jp"_s,
         u"https://www.amazon.co.jp/s?k=x&i=digital-music"_s},
        {StreamProvider::amazon, u"x"_s, u"de"_s, u"https://www.amazon.de/s?k=x&i=digital-music"_s},
        // The United States, an unknown country and none: the default store.
        {StreamProvider::amazon, u"x"_s, u"us"_s,
         u"https://www.amazon.com/s?k=x&i=digital-music"_s},
        {StreamProvider::amazon, u"x"_s, u"xx"_s,
         u"https://www.amazon.com/s?k=x&i=digital-music"_s},
        // An empty search is still a valid address.
        {StreamProvider::youTubeMusic, u""_s, none, u"https://music.youtube.com/search?q="_s},
    };
    for (const auto& c : cases) {
        // The text goes in uncleaned, so the cases test escaping and the choice of store apart
        // from the cleaning. The address is compared fully encoded because QUrl's default form
        // would show some escapes decoded.
        const QUrl url = Button::buildAddress(c.provider, c.text, c.country);
        EXPECT_TRUE(url.isValid()) << c.address.toStdString();
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), c.address);
    }
    // Every store of the table has its own suffix; the rest share the default.
    const QStringList own{u"au"_s, u"br"_s, u"ca"_s, u"fr"_s, u"de"_s, u"in"_s, u"it"_s, u"jp"_s,
                          u"mx"_s, u"nl"_s, u"pl"_s, u"sg"_s, u"es"_s, u"ae"_s, u"gb"_s};
    // Ireland is not in the list, as it shares the suffix of gb.
    for (const auto& country : own)
        EXPECT_NE(Button::getAmazonSuffix(country), u"com"_s) << country.toStdString();
}

TEST(StreamProviderTest, OnlyWebAddressesAreOpened) {
    RecordingUrlOpener::Installed browser;
    const QList<QUrl>& opened = browser.opener->opened;
    EXPECT_TRUE(WebUrlOpener::open(u"https://example.org/feed.xml"_s));
    // An upper-case scheme and a raw space in the path are no reason to refuse.
    EXPECT_TRUE(WebUrlOpener::open(u"HTTP://example.org/a b"_s));
    for (const QString& bad :
         {u"file:///etc/passwd"_s, u"javascript:alert(1)"_s, u"smb://host/share"_s,
          u"/home/user/a.mp3"_s, u"http:///no-host"_s, u""_s, u"ftp://example.org/x"_s}) {
        EXPECT_FALSE(WebUrlOpener::open(bad)) << bad.toStdString();
    }
    // Just the two good addresses arrived, so a refusal also means that nothing was handed to the
    // opener.
    EXPECT_EQ(opened.size(), 2);
}

class StreamProviderRowTest : public ::testing::Test {
protected:
    LocalizationScope l10n{QStringList{u"en"_s}};
    RecordingUrlOpener::Installed browser;
    QList<QUrl>& opened = browser.opener->opened;
};

TEST_F(StreamProviderRowTest, FiveServicesInOrderEachOpeningItsSearchThenTapping) {
    int taps = 0;
    // An empty search callback gives the five services; the last argument runs when a service
    // button is clicked.
    StreamProviderRow row(u"Daft Punk / One More Time"_s, {}, [&] { ++taps; });
    const auto buttons = row.buttons();
    ASSERT_EQ(buttons.size(), 5);
    QStringList tips;
    for (auto* b : buttons) tips << b->toolTip();
    EXPECT_EQ(tips,
              (QStringList{u"YouTube Music Search"_s, u"Spotify Search"_s, u"Apple Music Search"_s,
                           u"Amazon Music Search"_s, u"Amazon Search"_s}));
    // Button 1 is Spotify. The slash becomes a space between two others, hence the three %20 in a
    // row.
    buttons[1]->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
              u"https://open.spotify.com/search/Daft%20Punk%20%20%20One%20More%20Time"_s);
    EXPECT_EQ(taps, 1);
}

TEST_F(StreamProviderRowTest, WithOnSearchOnlyTheGlobeButton) {
    int searches = 0;
    // With a search callback the row holds one button that calls it and opens no address itself,
    // even though the text is an address.
    StreamProviderRow row(u"https://example.org/ep.mp3"_s, [&] { ++searches; });
    ASSERT_EQ(row.buttons().size(), 1);
    auto* globe = row.buttons().front();
    EXPECT_TRUE(globe->isSearchButton());
    EXPECT_EQ(globe->toolTip(), u"Search"_s);
    globe->click();
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
