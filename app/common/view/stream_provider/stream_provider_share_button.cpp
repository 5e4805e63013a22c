/*
 * Draws and runs one search button, in one of two modes fixed by whether onSearch was given. In
 * search mode a press only calls that callback. Otherwise the text is cleaned, built into the
 * service's search address and handed to WebUrlOpener, and onTap follows. The icon and tooltip are
 * rebuilt by refresh, first from the constructor and later through the palette hook.
 */
#include "common/view/stream_provider/stream_provider_share_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/stream_provider/web_url_opener.h"
#include "common/view/theme/theme_controller.h"
#include "extensions/platform_x.h"
#include "l10n/app_localizations.h"

#include <QHash>

using namespace Qt::StringLiterals;

StreamProviderShareButton::StreamProviderShareButton(QString text, StreamProvider provider,
                                                     std::function<void()> onSearch,
                                                     std::function<void()> onTap,
                                                     std::optional<QColor> color, QWidget* parent)
    : QToolButton(parent),
      text_(std::move(text)),
      provider_(provider),
      onSearch_(std::move(onSearch)),
      onTap_(std::move(onTap)),
      color_(color) {
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(20, 20));
    connect(this, &QToolButton::clicked, this, &StreamProviderShareButton::press);
    refresh();
}

// Replaced characters are not merged with neighbouring spaces: "AC/DC: Live" becomes "AC DC  Live"
// with two spaces before the last word.
QString StreamProviderShareButton::cleanSearchText(const QString& text) {
    static const QString reserved = u":/?#[]@!$&'()*+,;=%"_s;
    QString out = text;
    for (QChar& c : out) {
        if (reserved.contains(c)) c = u' ';
    }
    return out.trimmed();
}

QString StreamProviderShareButton::getAmazonSuffix(const std::optional<QString>& countryCode) {
    // Austria has no store of its own; its customers are served by the German one.
    static const QHash<QString, QString> stores{
        {u"au"_s, u"com.au"_s}, {u"at"_s, u"de"_s},    {u"br"_s, u"com.br"_s},
        {u"ca"_s, u"ca"_s},     {u"fr"_s, u"fr"_s},    {u"de"_s, u"de"_s},
        {u"in"_s, u"in"_s},     {u"it"_s, u"it"_s},    {u"jp"_s, u"co.jp"_s},
        {u"mx"_s, u"com.mx"_s}, {u"nl"_s, u"nl"_s},    {u"pl"_s, u"pl"_s},
        {u"sg"_s, u"sg"_s},     {u"es"_s, u"es"_s},    {u"ae"_s, u"ae"_s},
        {u"gb"_s, u"co.uk"_s},  {u"ie"_s, u"co.uk"_s},
    };
    // A missing code and an unlisted one both end at "com"; lower-casing makes "GB" and "gb" find
    // the same entry.
    if (!countryCode) return u"com"_s;
    return stores.value(countryCode->toLower(), u"com"_s);
}

// Expects text that has been through cleanSearchText. "AC DC" is encoded as "AC%20DC" and put into
// the path for Spotify and Amazon Music, into the query for the others.
QUrl StreamProviderShareButton::buildAddress(StreamProvider provider, const QString& cleanedText,
                                             const std::optional<QString>& countryCode) {
    // Encoded by hand, not by QUrlQuery: it leaves '+' and ';' as they are, which a search
    // front end reads as a space or a separator.
    const QString text = QString::fromLatin1(QUrl::toPercentEncoding(cleanedText));
    // Used by the two Amazon cases only; the other addresses do not depend on the country.
    const QString amazon = getAmazonSuffix(countryCode);
    QString address;
    switch (provider) {
        case StreamProvider::youTubeMusic:
            address = u"https://music.youtube.com/search?q="_s + text;
            break;
        case StreamProvider::spotify:
            address = u"https://open.spotify.com/search/"_s + text;
            break;
        case StreamProvider::appleMusic:
            address = u"https://music.apple.com/us/search?term="_s + text;
            break;
        case StreamProvider::amazonMusic:
            // The "|" in the filter is written as %7C because the whole address is parsed as
            // already encoded below.
            address = u"https://music.amazon."_s + amazon + u"/search/"_s + text +
                      u"?filter=IsLibrary%7Cfalse&sc=none"_s;
            break;
        case StreamProvider::amazon:
            address = u"https://www.amazon."_s + amazon + u"/s?k="_s + text + u"&i=digital-music"_s;
            break;
    }
    // fromEncoded keeps the percent escapes as they are. toLatin1 loses nothing, since the encoded
    // text and the fixed parts are plain ASCII.
    return QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
}

void StreamProviderShareButton::press() {
    if (onSearch_) {
        onSearch_();
        return;
    }
    // The result is not looked at, so onTap runs even when the address was refused. The country is
    // asked for on each press.
    WebUrlOpener::open(
        buildAddress(provider_, cleanSearchText(text_), PlatformX::systemCountryCode()));
    if (onTap_) onTap_();
}

void StreamProviderShareButton::refresh() {
    const auto& l10n = AppLocalizations::of();
    // A colour given to the constructor wins over the theme and stays the same when the theme
    // changes.
    const QColor color = color_.value_or(ThemeController::current().iconColor);
    if (onSearch_) {
        setIcon(Iconz::icon(Iconz::globe(), color));
        setToolTip(l10n.search());
    } else {
        QIcon icon;
        // The pixmap is drawn for the device pixel ratio at this moment; it is redrawn only when
        // refresh runs again.
        icon.addPixmap(streamProviderIcon(provider_, color, 20, devicePixelRatioF()));
        setIcon(icon);
        setToolTip(streamProviderLabel(provider_) + u' ' + l10n.search());
    }
}
