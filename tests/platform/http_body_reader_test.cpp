#include "platform/http_body_reader.h"

#include "support/loopback_http_server.h"
#include "support/wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

// `text` compressed by zlib: a gzip member, a zlib stream, or raw deflate.
QByteArray squeezed(const QByteArray& text, int windowBits) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray out(int(deflateBound(&z, uLong(text.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.truncate(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}
QByteArray gzipped(const QByteArray& text) {
    return squeezed(text, MAX_WBITS + 16);
}

struct Read {
    QByteArray body;
    bool tooLarge = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

Read readBody(QNetworkAccessManager& network, const QUrl& url, qint64 cap) {
    QNetworkRequest request(url);
    HttpBodyReader::prepare(request);
    QNetworkReply* reply = network.get(request);
    const std::shared_ptr<HttpBodyReader> reader = HttpBodyReader::attach(reply, cap);
    // Long enough for any machine; a bomb that waited for a time-out would end in it.
    EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }, std::chrono::seconds(20)));
    Read read{reader->take(), reader->tooLarge(), reply->error()};
    delete reply;
    return read;
}

LoopbackResponse encoded(QByteArray body, QByteArray encoding) {
    LoopbackResponse r = LoopbackResponse::bytes(std::move(body), "application/xml");
    r.headers.append({QByteArray("Content-Encoding"), std::move(encoding)});
    return r;
}

// Compressed answers are inflated by the reader, whatever form the server chose.
TEST(HttpBodyReaderTest, InflatesEveryCompressedForm) {
    LoopbackHttpServer server;
    QNetworkAccessManager network;
    QByteArray text;
    for (int i = 0; i < 20000; ++i) text += "<item>" + QByteArray::number(i) + "</item>\n";
    const struct {
        const char* name;
        LoopbackResponse response;
        QByteArray body;  // what the reader gives
    } cases[] = {
        {"gzip", encoded(gzipped(text), "gzip"), text},
        {"x-gzip in capitals", encoded(gzipped(text), " X-GZIP"), text},
        {"two gzip members", encoded(gzipped("one ") + gzipped("two"), "gzip"), "one two"},
        {"zlib deflate", encoded(squeezed(text, MAX_WBITS), "deflate"), text},
        {"raw deflate", encoded(squeezed(text, -MAX_WBITS), "deflate"), text},
        {"plain", LoopbackResponse::bytes(text, "application/xml"), text},
        {"unknown encoding, as it came", encoded("abc", "br"), "abc"},
        {"broken gzip: nothing", encoded("\x1f\x8b\x08\x00 not gzip at all", "gzip"), {}},
        {"gzip cut short: nothing", encoded(gzipped(text).left(200), "gzip"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("GET", u"/body"_s, c.response);
        // The request asked for what the reader inflates.
        const Read read = readBody(network, server.url(u"/body"_s), 4 * 1024 * 1024);
        EXPECT_EQ(server.requests().last().header("Accept-Encoding"), "gzip, deflate");
        EXPECT_FALSE(read.tooLarge);
        EXPECT_EQ(read.body, c.body);
    }
}

// A small answer that inflates far beyond the cap fails as too large the moment it passes it,
// as an oversized plain body does, and never waits for a time-out.
TEST(HttpBodyReaderTest, ACompressionBombIsTooLargeAtItsCap) {
    LoopbackHttpServer server;
    QNetworkAccessManager network;
    const QByteArray bomb = gzipped(QByteArray(64 * 1024 * 1024, ' '));
    ASSERT_LT(bomb.size(), 256 * 1024);
    server.on("GET", u"/bomb"_s, encoded(bomb, "gzip"));
    server.on("GET", u"/plain"_s, LoopbackResponse::bytes(QByteArray(64, ' '), "text/plain"));
    for (const char* path : {"/bomb", "/plain"}) {
        SCOPED_TRACE(path);
        const Read read = readBody(network, server.url(QString::fromLatin1(path)), 32);
        EXPECT_TRUE(read.tooLarge);
        EXPECT_TRUE(read.body.isEmpty());
        EXPECT_EQ(read.error, QNetworkReply::OperationCanceledError);
    }
}

}  // namespace
