/*
 * Maps page ids to router locations and back. The table of fixed pages is tried first in both
 * directions; any other id travels percent-encoded in the id parameter of /page, and the reverse
 * mapping decodes that parameter. The encoding and decoding steps must stay mirror images, or a
 * content id would not survive the round trip.
 */
#include "common/navigation/page_ids.h"

#include "platform/router/app_router.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace {
struct FixedPage {
    QString id;
    QString location;
};

const QList<FixedPage>& fixedPages() {
    static const QList<FixedPage> pages{
        {PageIds::search, u"/search"_s},
        {PageIds::localAudio, u"/localAudio"_s},
        {PageIds::radio, u"/radio"_s},
        {PageIds::podcasts, u"/podcasts"_s},
        {PageIds::likedAudios, u"/likedAudios"_s},
        {PageIds::settings, u"/settings"_s},
        {PageIds::newCustomContent, u"/customContent"_s},
    };
    return pages;
}

// Query components: "+" stands for a space, which QUrlQuery does not decode.
QString decodeQueryComponent(QStringView text) {
    QByteArray bytes = text.toUtf8();
    // Plus signs become spaces before percent-decoding, so an encoded plus survives: a+b%2Bc gives
    // "a b+c".
    bytes.replace('+', ' ');
    return QUrl::fromPercentEncoding(bytes);
}
}  // namespace

const QStringList& PageIds::fixed() {
    static const QStringList ids = [] {
        QStringList list;
        for (const FixedPage& p : fixedPages()) list << p.id;
        return list;
    }();
    return ids;
}

QString PageIds::fixedLocation(const QString& pageId) {
    for (const FixedPage& p : fixedPages())
        if (p.id == pageId) return p.location;
    return {};
}

QString locationForPageId(const QString& pageId) {
    const QString fixed = PageIds::fixedLocation(pageId);
    if (!fixed.isEmpty()) return fixed;
    // Unreserved characters stay; everything else, space included, is percent-encoded.
    QByteArray encoded = QUrl::toPercentEncoding(pageId);
    // A literal plus is already %2B at this point, so the plus signs added here can only mean
    // spaces: "a b+c" becomes a+b%2Bc.
    encoded.replace("%20", "+");
    return u"/page?id="_s + QString::fromLatin1(encoded);
}

QString pageIdForLocation(const QString& location) {
    const QString path = AppRouter::pathOf(location);
    for (const FixedPage& p : fixedPages())
        if (p.location == path) return p.id;
    const qsizetype q = location.indexOf(u'?');
    if (q >= 0) {
        // A fragment ends the query: /page?id=x#y gives "x".
        qsizetype end = location.indexOf(u'#', q);
        if (end < 0) end = location.size();
        const QStringView query = QStringView(location).mid(q + 1, end - q - 1);
        for (QStringView pair : query.split(u'&')) {
            const qsizetype eq = pair.indexOf(u'=');
            const QStringView key = eq < 0 ? pair : pair.left(eq);
            if (decodeQueryComponent(key) != u"id"_s) continue;
            // The first id parameter decides, even when it is empty; the search page is the answer
            // only when there is none.
            return eq < 0 ? QString() : decodeQueryComponent(pair.mid(eq + 1));
        }
    }
    return PageIds::search;
}
