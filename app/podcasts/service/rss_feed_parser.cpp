#include "podcasts/service/rss_feed_parser.h"

#include "extensions/html_entities.h"
#include "extensions/string_x.h"
#include "platform/parallel.h"
#include "podcasts/data/podcast_failed_exception.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString itunesNs = u"http://www.itunes.com/dtds/podcast-1.0.dtd"_s;
// Internal entities may expand to this much in all: enough for real feeds, far too
// little for a "billion laughs".
constexpr int rssEntityExpansionLimit = 1024;

[[noreturn]] void failParse(const QString& why) {
    throw PodcastFailedException(PodcastFailedException::Kind::parse, u"Invalid feed: "_s + why);
}

std::optional<QString> nonEmpty(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

bool isItunes(const QXmlStreamReader& r) {
    return r.namespaceUri() == itunesNs;
}

// A name or title: feeds escape them for HTML once more than XML needs ("&amp;amp;"), so
// references are decoded here, once; angle brackets stay text. Descriptions stay HTML.
std::optional<QString> plainText(const QString& text) {
    return nonEmpty(NullableStringX::decodeHtmlReferences(text.trimmed()));
}

// The element's base: its xml:base against the one around it.
QUrl baseOf(const QXmlStreamReader& r, const QUrl& outer) {
    const QStringView base =
        r.attributes().value(u"http://www.w3.org/XML/1998/namespace"_s, u"base"_s);
    if (base.isEmpty()) return outer;
    return outer.resolved(QUrl(base.trimmed().toString()));
}

// An address as the feed wrote it when it is absolute; a relative one against the base (a
// feed's "/cover.png" lies on the feed's server, not on this computer).
std::optional<QString> resolvedAddress(const QString& text, const QUrl& base) {
    const std::optional<QString> written = nonEmpty(text);
    if (!written) return std::nullopt;
    const QUrl url(*written);
    if (!url.isValid() || !url.isRelative() || base.isEmpty() || base.isRelative()) return written;
    return base.resolved(url).toString(QUrl::FullyEncoded);
}

QString readText(QXmlStreamReader& r) {
    return r.readElementText(QXmlStreamReader::IncludeChildElements);
}

}  // namespace

std::optional<std::chrono::microseconds> RssFeedParser::parseDuration(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression clock(
        u"^(?:(\\d{1,4}):)?(\\d{1,4}):(\\d{1,2})(?:\\.(\\d+))?$"_s);
    static const QRegularExpression seconds(u"^\\d{1,9}(?:\\.\\d+)?$"_s);
    double total = 0;
    if (const auto m = clock.match(t); m.hasMatch()) {
        const qint64 hours = m.captured(1).isEmpty() ? 0 : m.captured(1).toLongLong();
        const qint64 minutes = m.captured(2).toLongLong();
        const qint64 secs = m.captured(3).toLongLong();
        if (secs >= 60 || (!m.captured(1).isEmpty() && minutes >= 60)) return std::nullopt;
        total = double(hours * 3600 + minutes * 60 + secs);
        if (!m.captured(4).isEmpty()) total += (u"0."_s + m.captured(4)).toDouble();
    } else if (seconds.match(t).hasMatch()) {
        total = t.toDouble();
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(total)) return std::nullopt;
    return std::chrono::microseconds(qint64(std::llround(total * 1e6)));
}

std::optional<QDateTime> RssFeedParser::parseDate(const QString& text) {
    static const QRegularExpression rfc822(
        u"^(?:[A-Za-z]{3},?\\s+)?(\\d{1,2})\\s+([A-Za-z]{3})[A-Za-z]*\\s+(\\d{2,4})\\s+"
        "(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([+-]\\d{4}|[A-Za-z]{1,5})?$"_s);
    const auto m = rfc822.match(text.trimmed());
    if (!m.hasMatch()) {
        // Some feeds write ISO 8601.
        const QDateTime iso = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        if (iso.isValid()) return iso.toUTC();
        return std::nullopt;
    }
    static const QStringList months = {u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"may"_s, u"jun"_s,
                                       u"jul"_s, u"aug"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dec"_s};
    const int month = months.indexOf(m.captured(2).toLower()) + 1;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2) year += year < 50 ? 2000 : 1900;
    const QDate date(year, month, m.captured(1).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (month == 0 || !date.isValid() || !time.isValid()) return std::nullopt;

    int offsetMinutes = 0;
    const QString zone = m.captured(7).toUpper();
    if (zone.startsWith(u'+') || zone.startsWith(u'-')) {
        const int hh = zone.mid(1, 2).toInt(), mm = zone.mid(3, 2).toInt();
        offsetMinutes = (zone.startsWith(u'-') ? -1 : 1) * (hh * 60 + mm);
    } else if (!zone.isEmpty()) {
        static const QHash<QString, int> named = {
            {u"GMT"_s, 0},       {u"UT"_s, 0},        {u"UTC"_s, 0},       {u"Z"_s, 0},
            {u"EST"_s, -5 * 60}, {u"EDT"_s, -4 * 60}, {u"CST"_s, -6 * 60}, {u"CDT"_s, -5 * 60},
            {u"MST"_s, -7 * 60}, {u"MDT"_s, -6 * 60}, {u"PST"_s, -8 * 60}, {u"PDT"_s, -7 * 60},
            {u"BST"_s, 60},      {u"CET"_s, 60},      {u"CEST"_s, 120},
        };
        const auto it = named.constFind(zone);
        if (it == named.constEnd()) return std::nullopt;
        offsetMinutes = *it;
    }
    QDateTime utc(date, time, Qt::UTC);
    return utc.addSecs(-qint64(offsetMinutes) * 60);
}

namespace {

// What one reader's pass over a feed (or over a part of it) found, before the fall-backs.
struct FeedPass {
    LoadedFeed out;
    std::optional<QString> channelImage, itunesImage, itunesAuthor, copyright, itunesSummary,
        itunesTitle;
    // Channels and channel-level elements other than items: a part of a feed holds only the
    // ones of the head it starts with.
    int channelElements = 0;
    std::optional<QString> error;
    // The root's and the first channel's names as written, to close a head the way the feed
    // closes it.
    QByteArray rootName, channelName;
};

FeedPass readFeed(const QByteArray& body, const QString& feedUrl, const QUrl& baseUrl) {
    FeedPass p;
    LoadedFeed& out = p.out;
    out.feed.url = feedUrl;

    QXmlStreamReader r(body);
    r.setEntityExpansionLimit(rssEntityExpansionLimit);
    // Feeds write HTML's named entities ("&eacute;", "&starf;") without declaring them.
    HtmlEntityResolver entities;
    r.setEntityResolver(&entities);
    if (!r.readNextStartElement()) {
        p.error = r.hasError() ? r.errorString() : u"the feed is empty"_s;
        return p;
    }
    if (r.name() != u"rss"_s) {
        p.error = u"the root element is not rss"_s;
        return p;
    }
    p.rootName = r.qualifiedName().toUtf8();
    // RSS 2.0 has no namespace of its own (a few feeds give the root one): RSS elements are
    // those of the root's namespace.
    const QString rssNs = r.namespaceUri().toString();
    auto isRss = [&rssNs](const QXmlStreamReader& reader) {
        return reader.namespaceUri() == rssNs;
    };

    // The base of the element being read: the feed's own address, then each xml:base.
    QList<QUrl> bases{baseOf(r, baseUrl.isEmpty() ? QUrl(feedUrl) : baseUrl)};
    // For an attribute of the current element, which may carry its own xml:base.
    auto address = [&](const QString& text) {
        return resolvedAddress(text, baseOf(r, bases.last()));
    };

    bool inChannel = false;
    std::optional<PodcastEpisodeRecord> item;
    std::optional<QString> itemItunesTitle;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (!isRss(r)) continue;
            if (item && r.name() == u"item"_s) {
                if (item->title.isEmpty() && itemItunesTitle) item->title = *itemItunesTitle;
                out.episodes.append(std::move(*item));
                item.reset();
                bases.removeLast();
            } else if (inChannel && !item && r.name() == u"channel"_s) {
                inChannel = false;
                bases.removeLast();
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const QStringView name = r.name();
        // Elements of other namespaces (media:title, googleplay:description, ...) never take
        // the place of the RSS ones; only iTunes' named ones are read, as fall-backs.
        const bool rss = isRss(r);
        if (!inChannel) {
            if (rss && name == u"channel"_s) {
                inChannel = true;
                ++p.channelElements;
                if (p.channelName.isEmpty()) p.channelName = r.qualifiedName().toUtf8();
                bases.append(baseOf(r, bases.last()));
            } else {
                r.skipCurrentElement();
            }
            continue;
        }
        if (item) {
            if (rss && name == u"enclosure"_s) {
                item->contentUrl = address(r.attributes().value(u"url"_s).toString());
                r.skipCurrentElement();
            } else if (isItunes(r) && name == u"image"_s) {
                item->imageUrl = address(r.attributes().value(u"href"_s).toString());
                r.skipCurrentElement();
            } else if (isItunes(r) && name == u"duration"_s) {
                item->duration = RssFeedParser::parseDuration(readText(r));
            } else if (rss && name == u"title"_s) {
                item->title = plainText(readText(r)).value_or(QString());
            } else if (isItunes(r) && name == u"title"_s) {
                itemItunesTitle = plainText(readText(r));
            } else if (rss && name == u"description"_s) {
                item->description = readText(r).trimmed();
            } else if (isItunes(r) && name == u"summary"_s) {
                const QString summary = readText(r).trimmed();
                if (item->description.isEmpty()) item->description = summary;
            } else if (rss && name == u"pubDate"_s) {
                item->publicationDate = RssFeedParser::parseDate(readText(r));
            } else {
                r.skipCurrentElement();
            }
            continue;
        }
        if (rss && name == u"item"_s) {
            item.emplace();
            itemItunesTitle.reset();
            bases.append(baseOf(r, bases.last()));
            continue;
        }
        ++p.channelElements;
        if (isItunes(r) && name == u"image"_s) {
            p.itunesImage = address(r.attributes().value(u"href"_s).toString());
            r.skipCurrentElement();
        } else if (rss && name == u"image"_s) {
            const QUrl imageBase = baseOf(r, bases.last());
            while (r.readNextStartElement()) {
                if (isRss(r) && r.name() == u"url"_s) {
                    const QUrl urlBase = baseOf(r, imageBase);
                    p.channelImage = resolvedAddress(readText(r), urlBase);
                } else
                    r.skipCurrentElement();
            }
        } else if (isItunes(r) && name == u"author"_s) {
            p.itunesAuthor = plainText(readText(r));
        } else if (isItunes(r) && name == u"summary"_s) {
            p.itunesSummary = nonEmpty(readText(r));
        } else if (isItunes(r) && name == u"title"_s) {
            p.itunesTitle = plainText(readText(r));
        } else if (rss && name == u"title"_s) {
            out.feed.title = plainText(readText(r));
        } else if (rss && name == u"description"_s) {
            out.feed.description = nonEmpty(readText(r));
        } else if (rss && name == u"copyright"_s) {
            p.copyright = plainText(readText(r));
        } else {
            r.skipCurrentElement();
        }
    }
    if (r.hasError()) p.error = r.errorString();
    return p;
}

LoadedFeed finished(FeedPass p) {
    LoadedFeed out = std::move(p.out);
    if (!out.feed.title) out.feed.title = p.itunesTitle;
    out.feed.image = p.itunesImage ? p.itunesImage : p.channelImage;
    out.feed.copyright = p.itunesAuthor ? p.itunesAuthor : p.copyright;
    if (!out.feed.description) out.feed.description = p.itunesSummary;
    return out;
}

// Where an unprefixed item may start: "<item" and then ">", "/" or a space.
qsizetype itemStartFrom(const QByteArray& body, qsizetype from) {
    for (qsizetype at = body.indexOf("<item", from); at >= 0; at = body.indexOf("<item", at + 5)) {
        if (at + 5 >= body.size()) return -1;
        const char next = body.at(at + 5);
        if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\n' ||
            next == '\r')
            return at;
    }
    return -1;
}

}  // namespace

std::optional<LoadedFeed> RssFeedParser::parseInParts(const QByteArray& body,
                                                      const QString& feedUrl, const QUrl& baseUrl,
                                                      int parts) {
    if (parts < 2 || body.size() > maxBytes) return std::nullopt;
    const qsizetype head = itemStartFrom(body, 0);
    // A document type may declare entities that every part would need.
    if (head <= 0 || body.left(head).contains("<!DOCTYPE")) return std::nullopt;

    // The cuts fall where an item seems to start. A cut inside a comment, a CDATA section or
    // another element leaves the part before it unclosed or closed wrongly, so that part fails
    // and the whole feed is read in one pass instead.
    QList<qsizetype> cuts{head};
    for (int k = 1; k < parts; ++k) {
        const qsizetype at =
            itemStartFrom(body, std::max(cuts.last() + 1, head + (body.size() - head) * k / parts));
        if (at < 0) break;
        cuts.append(at);
    }
    if (cuts.size() < 2) return std::nullopt;

    // The head alone, closed as the feed closes it: it must be well-formed and hold no item.
    const QByteArray headBytes = body.left(head);
    FeedPass headPass = readFeed(headBytes, feedUrl, baseUrl);
    if (headPass.channelName.isEmpty()) return std::nullopt;
    const QByteArray closing = "</" + headPass.channelName + "></" + headPass.rootName + ">";
    headPass = readFeed(headBytes + closing, feedUrl, baseUrl);
    if (headPass.error || !headPass.out.episodes.isEmpty()) return std::nullopt;

    // The first part is the feed's own beginning; each later one is read after the head.
    auto bytesOfPart = [&](qsizetype i) {
        const qsizetype from = i == 0 ? 0 : cuts.at(i);
        const qsizetype to = i + 1 < cuts.size() ? cuts.at(i + 1) : body.size();
        QByteArray bytes = i == 0 ? QByteArray() : headBytes;
        bytes += QByteArrayView(body).sliced(from, to - from);
        if (i + 1 < cuts.size()) bytes += closing;
        return bytes;
    };
    std::vector<FeedPass> read(size_t(cuts.size()));
    Parallel::forChunks(cuts.size(), 1, [&](int, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            read[size_t(i)] = readFeed(bytesOfPart(i), feedUrl, baseUrl);
    });
    // A channel element after the head (a late title, a second channel) is read in its place
    // by one pass only: the later parts would be read in the wrong channel.
    const bool whole = std::all_of(read.begin(), read.end(), [&headPass](const FeedPass& part) {
        return !part.error && part.channelElements == headPass.channelElements;
    });
    if (!whole) return std::nullopt;
    FeedPass first = std::move(read.front());
    for (size_t i = 1; i < read.size(); ++i) first.out.episodes += read[i].out.episodes;
    return finished(std::move(first));
}

LoadedFeed RssFeedParser::parse(const QByteArray& body, const QString& feedUrl,
                                const QUrl& baseUrl) {
    if (body.size() > maxBytes) failParse(u"the feed is larger than 32 MiB"_s);
    // A long feed is read in parts at once, one per processor.
    const int parts = Parallel::chunkCount(body.size(), partBytes);
    if (parts >= 2) {
        if (auto read = parseInParts(body, feedUrl, baseUrl, parts)) return std::move(*read);
    }
    FeedPass pass = readFeed(body, feedUrl, baseUrl);
    if (pass.error) failParse(*pass.error);
    return finished(std::move(pass));
}
