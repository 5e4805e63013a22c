#include "extensions/string_x.h"
#include "extensions/format_exception.h"

#include <QtConcurrent/QtConcurrentMap>

#include <gumbo.h>
#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(StringExtension, Capitalising) {
    EXPECT_EQ(StringExtension::capitalized(u"ROCK"_s), u"Rock"_s);
    EXPECT_EQ(StringExtension::capitalized(u""_s), u""_s);
    EXPECT_EQ(StringExtension::capitalized(u"\u00DFig"_s), u"SSig"_s);  // full case mapping
    EXPECT_EQ(StringExtension::everyWordCapitalized(u"rock  and roll"_s), u"Rock  And Roll"_s);
    EXPECT_EQ(StringExtension::everyWordCapitalized(u" hip-HOP "_s), u" Hip-hop "_s);
    EXPECT_EQ(StringExtension::camelToSentence(u"podcastIndexApiKey"_s),
              u"Podcast Index Api Key"_s);
    EXPECT_EQ(StringExtension::camelToSentence(u"unitedStates"_s), u"United States"_s);
    EXPECT_EQ(StringExtension::camelToSentence(u"ABc"_s), u" A Bc"_s);
}

TEST(StringExtension, SplitByDash) {
    struct Row {
        QString text;
        QString first;
        std::optional<QString> second;
    };
    for (const Row& r :
         {Row{u"Artist - Title"_s, u"Artist"_s, u"Title"_s},
          Row{u"A - B - C"_s, u"A"_s, u"B - C"_s}, Row{u"A - B - C - D"_s, u"A"_s, u"B"_s},
          Row{u"Jean-Michel"_s, u"Jean-Michel"_s, std::nullopt}, Row{u""_s, u""_s, std::nullopt},
          Row{u" - Title"_s, u""_s, u"Title"_s}}) {
        const auto [first, second] = StringExtension::splitByDash(r.text);
        EXPECT_EQ(first, r.first) << r.text.toStdString();
        EXPECT_EQ(second, r.second) << r.text.toStdString();
    }
}

TEST(NullableStringX, UnEscapeHtmlGivesTheTextContent) {
    struct Row {
        QString html;
        QString text;
    };
    for (const Row& r :
         {Row{u"<p>a &amp; b</p><p>c</p>"_s, u"a & bc"_s}, Row{u"&nbsp;"_s, u"\u00A0"_s},
          Row{u"a < b"_s, u"a < b"_s},
          Row{u"&#x1F600; &#8212; &hellip;"_s, u"\U0001F600 \u2014 \u2026"_s},
          Row{u"&NotNestedGreaterGreater;&ecaron;"_s, u"\u2AA2\u0338\u011B"_s},
          Row{u"<!--c-->x<br>y"_s, u"xy"_s}, Row{u"  two  spaces\n"_s, u"  two  spaces\n"_s},
          Row{u"<b>bold</b> <i>it</i>"_s, u"bold it"_s}, Row{u"AT&T &amp"_s, u"AT&T &"_s},
          Row{u"<title>t</title>body"_s, u"tbody"_s}, Row{u""_s, u""_s}}) {
        EXPECT_EQ(NullableStringX::unEscapeHtml(r.html), r.text) << r.html.toStdString();
    }
    EXPECT_EQ(NullableStringX::unEscapeHtml(std::optional<QString>()), std::nullopt);
}

// For names: references decoded, everything else text, so a decoded name stays as it is.
TEST(NullableStringX, DecodeHtmlReferencesKeepsAngleBracketsAndMarkup) {
    const std::pair<QString, QString> cases[] = {
        {u"C++ <templates> &amp; Tom & Jerry"_s, u"C++ <templates> & Tom & Jerry"_s},
        {u"Tom &amp;amp; Jerry"_s, u"Tom &amp; Jerry"_s},  // once, not twice
        {u"<b>bold</b> <!-- c --> </textarea>"_s, u"<b>bold</b> <!-- c --> </textarea>"_s},
        {u"&#x1F600; &#8212; &eacute;&nbsp;&lt;3"_s, u"\U0001F600 \u2014 \u00E9\u00A0<3"_s},
        {u"AT&T, Q&A, 5 &gt 3"_s, u"AT&T, Q&A, 5 > 3"_s},
        {u"  spaced  "_s, u"  spaced  "_s},
        {u""_s, u""_s},
        // HTML's own rules where a reference is not in its common shape.
        {u"&notit; &ampx &amp &foo; a&b;"_s, u"\u00ACit; &x & &foo; a&b;"_s},
        {u"&#128; &#0; &#xD800; &#x110000; &#65"_s, u"\u20AC \uFFFD \uFFFD \uFFFD A"_s},
        {u"a\r\nb &AMP; &#X41;&#97;"_s, u"a\nb & Aa"_s},
        {u"&&; &#; &#x; &;"_s, u"&&; &#; &#x; &;"_s},
    };
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(NullableStringX::decodeHtmlReferences(text), decoded) << text.toStdString();
        if (!decoded.contains(u'&'))
            EXPECT_EQ(NullableStringX::decodeHtmlReferences(decoded), decoded);
    }
    EXPECT_EQ(NullableStringX::decodeHtmlReferences(std::optional<QString>()), std::nullopt);
}

QString nestedSpans(int depth) {
    QString html;
    for (int i = 0; i < depth; ++i) html += u"<span>"_s;
    return html + u"x"_s;
}

// The deepest point `work` reaches on a thread of its own, in bytes: its stack is painted
// before and read after.
__attribute__((no_sanitize_address)) size_t painted(const unsigned char* stack, size_t size) {
    size_t untouched = 0;
    while (untouched < size && stack[untouched] == 0xA5) ++untouched;
    return size - untouched;
}

size_t stackUsed(const std::function<void()>& work) {
    constexpr size_t size = 4 << 20;
    auto* stack = static_cast<unsigned char*>(std::aligned_alloc(4096, size));
    std::memset(stack, 0xA5, size);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstack(&attr, stack, size);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work));
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    const size_t used = painted(stack, size);
    std::free(stack);
    return used;
}

// The text walk keeps its own stack on the heap: a fragment nested deeper than a worker's
// stack holds cannot exhaust it. Shown by the stack it uses beyond the parser's own (which
// recurses in its clean-up) staying the same when the nesting grows by 400 levels; a walk
// by recursion would take at least 16 bytes a level (return address and frame pointer).
// The parser is quadratic in the depth, so a few hundred levels keep this fast.
TEST(NullableStringX, UnEscapeHtmlWalksDeepNestingWithoutRecursion) {
    const auto extra = [](int depth) {
        const QString html = nestedSpans(depth);
        QString text;
        const size_t ours = stackUsed([&] { text = NullableStringX::unEscapeHtml(html); });
        EXPECT_EQ(text, u"x"_s);
        const QByteArray utf8 = html.toUtf8();
        const size_t parser = stackUsed([&] {
            GumboOptions options = kGumboDefaultOptions;
            options.fragment_context = GUMBO_TAG_DIV;
            GumboOutput* output =
                gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
            gumbo_destroy_output(&options, output);
        });
        return qint64(ours) - qint64(parser);
    };
    const qint64 shallow = extra(400);
    const qint64 deep = extra(800);
    EXPECT_LT(deep - shallow, 400 * 16 / 4) << "shallow " << shallow << ", deep " << deep;
}

TEST(NullableStringX, UnEscapeHtmlIsSafeOnWorkers) {
    QList<QString> inputs(64, u"<p>caf&eacute;</p>"_s);
    inputs.append(nestedSpans(300));
    const QList<QString> out = QtConcurrent::blockingMapped(
        inputs, [](const QString& s) { return NullableStringX::unEscapeHtml(s); });
    for (int i = 0; i < 64; ++i) EXPECT_EQ(out[i], u"caf\u00E9"_s);
    EXPECT_EQ(out.last(), u"x"_s);
}

// A feed can nest elements far deeper than any page does; the parser would take minutes on
// it. The text still comes out, with its character references read.
TEST(NullableStringX, UnEscapeHtmlReadsAbusivelyDeepNestingAsText) {
    QString html;
    for (int i = 0; i < 20000; ++i) html += u"<div class=\"a\">"_s;
    html += u"caf&eacute; <!-- <b>hidden</b> --> &amp; more<br/><img src=x>"_s;
    for (int i = 0; i < 20000; ++i) html += u"</div>"_s;
    EXPECT_EQ(NullableStringX::unEscapeHtml(html), u"caf\u00E9  & more"_s);
    // Void elements and self-closed tags do not count as nesting.
    QString flat;
    for (int i = 0; i < 3000; ++i) flat += u"<br>a<img src=x/>"_s;
    EXPECT_EQ(NullableStringX::unEscapeHtml(flat), QString(3000, u'a'));
}

// Outside text bound for a label: short text as it is, the middle of a long line cut, a
// surrogate pair never split, and only the first lines of a long list.
TEST(StringExtension, TextBoundForALabel) {
    EXPECT_EQ(StringExtension::elided(u"short"_s), u"short"_s);
    const QString path = u"/music/"_s + QString(1 << 20, u'x') + u"/song.mp3"_s;
    const QString cut = StringExtension::elided(path, 40);
    EXPECT_EQ(cut.size(), 40);
    EXPECT_TRUE(cut.startsWith(u"/music/"_s) && cut.endsWith(u"song.mp3"_s)) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QChar(0x2026)));
    const QString emoji = QString(20, u'a') + QString::fromUtf8("😀😀😀") + QString(20, u'b');
    for (qsizetype max = 5; max < 30; ++max) {
        const QString e = StringExtension::elided(emoji, max);
        EXPECT_LE(e.size(), max);
        EXPECT_FALSE(e.toUtf8().contains("\xef\xbf\xbd")) << max;  // no lone surrogate
    }

    EXPECT_EQ(StringExtension::forLabel(u"a\nb"_s), u"a\nb"_s);
    QStringList many;
    for (int i = 0; i < 200000; ++i) many.append(u"line %1"_s.arg(i));
    const QString bounded = StringExtension::forLabel(many.join(u'\n') + u'\n' + path);
    EXPECT_EQ(bounded.split(u'\n').size(), StringExtension::maxLabelLines + 1);
    EXPECT_TRUE(bounded.endsWith(QChar(0x2026)));
    EXPECT_LE(StringExtension::forLabel(path).size(), StringExtension::maxLabelChars);

    qsizetype left = 0;
    const QStringList first = StringExtension::firstLines({u"a"_s, path, u"c"_s}, 2, &left);
    EXPECT_EQ(first.size(), 2);
    EXPECT_EQ(left, 1);
    EXPECT_LE(first[1].size(), StringExtension::maxLabelChars);
}

TEST(NullableStringX, ParsedDurationReadsTheSavedForm) {
    EXPECT_EQ(NullableStringX::parsedDuration(u"2:03"_s), 123s);
    EXPECT_EQ(NullableStringX::parsedDuration(u"45.25"_s), 45250ms);
    EXPECT_EQ(NullableStringX::parsedDuration(u"1:02:03.500000"_s), 3723500ms);
    EXPECT_EQ(NullableStringX::parsedDuration(u"9:1:02:03.0000005"_s),
              std::chrono::microseconds(3723000001));  // extra pieces ignored, half rounds up
    EXPECT_EQ(NullableStringX::parsedDuration(u"null"_s), std::nullopt);
    for (const QString& bad : {u"x:03"_s, u"1:xx"_s, u""_s, u"1::"_s}) {
        EXPECT_THROW(NullableStringX::parsedDuration(bad), FormatException) << bad.toStdString();
    }
    for (auto d : {0us, 187250000us, 3723500000us, 360000000000us + 1us}) {
        EXPECT_EQ(NullableStringX::parsedDuration(NullableStringX::toDurationText(d)), d);
    }
    EXPECT_EQ(NullableStringX::toDurationText(187250000us), u"0:03:07.250000"_s);
}

TEST(NullableStringX, ExtendedVersion) {
    EXPECT_EQ(NullableStringX::extendedVersion(u"v2.10.3"_s), 210003);
    EXPECT_EQ(NullableStringX::extendedVersion(u"1.100.0"_s),
              NullableStringX::extendedVersion(u"2.0.0"_s));
    EXPECT_EQ(NullableStringX::extendedVersion(u"1.2.3.4"_s), 102003);
    for (const QString& bad : {u"1.2"_s, u"v1.x.3"_s, u""_s, u"1.2.3-beta"_s}) {
        EXPECT_THROW(NullableStringX::extendedVersion(bad), FormatException) << bad.toStdString();
    }
}

}  // namespace
