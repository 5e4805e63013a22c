/*
 * Looks up HTML character names by binary search in one table built into the program, and gives
 * the result as characters or as hexadecimal references. The public lookups share one search
 * helper, and the rewriting of whole texts goes through the XML form, so they agree on which names
 * exist.
 */
#include "extensions/html_entities.h"

#include <algorithm>
#include <iterator>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

struct HtmlEntity {
    std::string_view name;
    char32_t first;
    // 0 when the name stands for a single character; callers test it before adding a second one.
    char32_t second;
};

constexpr HtmlEntity htmlEntityTable[] = {
#include "extensions/html_entities_table.inc"
};

// The longest name in the table is shorter than this.
constexpr qsizetype htmlEntityMaxName = 40;

const HtmlEntity* htmlEntityFind(QStringView name) {
    if (name.isEmpty() || name.size() > htmlEntityMaxName) return nullptr;
    std::string key;
    for (const QChar c : name) {
        // The cast below keeps only the low byte, so without this test U+0161 would be looked up
        // as "a" (0x61).
        if (c.unicode() > 0x7F) return nullptr;
        key += char(c.unicode());
    }
    // The search relies on the table being in ascending byte order of names; an entry out of place
    // may not be found.
    const auto it = std::lower_bound(
        std::begin(htmlEntityTable), std::end(htmlEntityTable), std::string_view(key),
        [](const HtmlEntity& e, std::string_view k) { return e.name < k; });
    if (it == std::end(htmlEntityTable) || it->name != key) return nullptr;
    return &*it;
}

}  // namespace

std::optional<QString> HtmlEntities::find(QStringView name) {
    const HtmlEntity* entity = htmlEntityFind(name);
    if (!entity) return std::nullopt;
    QString out = QString::fromUcs4(&entity->first, 1);
    if (entity->second) out += QString::fromUcs4(&entity->second, 1);
    return out;
}

std::optional<QString> HtmlEntities::asXmlReference(QStringView name) {
    const HtmlEntity* entity = htmlEntityFind(name);
    if (!entity) return std::nullopt;
    QString out = u"&#x"_s + QString::number(entity->first, 16) + u';';
    if (entity->second) out += u"&#x"_s + QString::number(entity->second, 16) + u';';
    return out;
}

QString HtmlEntities::withNumericReferences(const QString& html) {
    if (!html.contains(u'&')) return html;
    QString out;
    out.reserve(html.size());
    qsizetype done = 0;
    for (qsizetype amp = html.indexOf(u'&'); amp >= 0; amp = html.indexOf(u'&', amp + 1)) {
        const qsizetype semicolon = html.indexOf(u';', amp + 1);
        // With no semicolon ahead, no later ampersand can form a complete reference either.
        if (semicolon < 0) break;
        if (semicolon - amp - 1 > htmlEntityMaxName) continue;
        const std::optional<QString> reference =
            asXmlReference(QStringView(html).mid(amp + 1, semicolon - amp - 1));
        // Only this ampersand is passed over: in "&x &eacute;" the first try reads "x &eacute" and
        // fails, the next finds "eacute".
        if (!reference) continue;
        out += QStringView(html).mid(done, amp - done);
        out += *reference;
        done = semicolon + 1;
        // The loop step then searches from just after the semicolon; text before done is already
        // in out.
        amp = semicolon;
    }
    out += QStringView(html).mid(done);
    return out;
}
