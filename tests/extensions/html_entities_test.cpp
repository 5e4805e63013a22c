/*
 * Checks by table how HTML character names are looked up and how they are rewritten as numeric
 * references.
 */
#include "extensions/html_entities.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(HtmlEntitiesTest, FindsEveryNameOfHtml) {
    // Names are case-sensitive and come without "&" or ";": "eacute" and "Eacute" differ, and
    // "eAcute" finds nothing. One name may give two characters, as "fjlig" does.
    const std::pair<QString, std::optional<QString>> cases[] = {
        {u"eacute"_s, u"\u00E9"_s},
        {u"Eacute"_s, u"\u00C9"_s},
        {u"bigstar"_s, u"\u2605"_s},
        {u"Afr"_s, u"\U0001D504"_s},
        {u"fjlig"_s, u"fj"_s},
        {u"NewLine"_s, u"\n"_s},
        {u"NotEqualTilde"_s, u"\u2242\u0338"_s},
        {u"CounterClockwiseContourIntegral"_s, u"\u2233"_s},
        {u"eAcute"_s, std::nullopt},
        {u""_s, std::nullopt},
        {u"amp;"_s, std::nullopt},
        {u"\u00E9"_s, std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(HtmlEntities::find(name), expected) << name.toStdString();
}

TEST(HtmlEntitiesTest, NamesBecomeNumericReferencesForRichText) {
    // Only a known name closed by a semicolon changes. In "&&Afr;;" the outer "&" and ";" stay,
    // and the character becomes one number, not two surrogates.
    const std::pair<QString, QString> cases[] = {
        {u"a &starf; b &amp; &LT;i&GT;"_s, u"a &#x2605; b &#x26; &#x3c;i&#x3e;"_s},
        {u"&madeup; & &#42; &fjlig"_s, u"&madeup; & &#42; &fjlig"_s},
        {u"&&Afr;;"_s, u"&&#x1d504;;"_s},
        {u"no references"_s, u"no references"_s},
    };
    for (const auto& [html, expected] : cases)
        EXPECT_EQ(HtmlEntities::withNumericReferences(html), expected) << html.toStdString();
}

}  // namespace
