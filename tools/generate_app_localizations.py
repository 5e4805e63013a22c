#!/usr/bin/env python3
"""Generates the C++ message catalogue from app/l10n/data.

Input:
  catalogue.json      the locales (code, optional base) and the messages in order:
                      key, optional family, optional args [{name, type: text|int}], en,
                      optional plural: the int argument that picks the form. A plural
                      message's texts are objects {category: text}, one per category of
                      the locale's rule (PLURAL_RULES); a locale with the single category
                      "other" may give a plain string.
  locales/<code>.json one file per locale other than en: {"locale": code, "texts": {key: text}}.
                      A missing or empty text means "no wording of its own": a language
                      table then answers with the English text, a country table with its
                      base table's text.

Output (into --out): the abstract class AppLocalizations, one header and one source per
table, the message index used by the families and the tests. Files are only rewritten
when their content changes, so an edit to one locale recompiles only that table.

Any fault in the data stops the build with a message naming the file and the key.
Standard library only; no third-party modules.
"""

import argparse
import json
import os
import re
import sys

KEY_PATTERN = re.compile(r"^[a-z][A-Za-z0-9]*$")
ARG_PATTERN = re.compile(r"^[a-z][A-Za-z0-9]*$")
CODE_PATTERN = re.compile(r"^[a-z]{2,3}(_[A-Z]{2})?$")
PLACEHOLDER = re.compile(r"\{([^{}]*)\}")
GENRE_SUFFIX = "XXXPodcastIndexOnly"
FAMILY_SIZES = {"pictureType": 21, "region": 250, "podcastGenre": 94}
ARG_TYPES = {"text": "const QString&", "int": "qint64"}

# Plural categories of whole numbers (n >= 0) per locale, as C++ conditions on `n`, in the
# order they are tested; "other" is what none of them matches. A locale missing here takes
# its language's rule.
PLURAL_RULES = {
    "ar": [("zero", "n == 0"), ("one", "n == 1"), ("two", "n == 2"),
           ("few", "n % 100 >= 3 && n % 100 <= 10"), ("many", "n % 100 >= 11")],
    "cs": [("one", "n == 1"), ("few", "n >= 2 && n <= 4")],
    "da": [("one", "n == 1")],
    "de": [("one", "n == 1")],
    "el": [("one", "n == 1")],
    "en": [("one", "n == 1")],
    "es": [("one", "n == 1"), ("many", "n != 0 && n % 1000000 == 0")],
    "et": [("one", "n == 1")],
    "eu": [("one", "n == 1")],
    "fr": [("one", "n <= 1"), ("many", "n != 0 && n % 1000000 == 0")],
    "ga": [("one", "n == 1"), ("two", "n == 2"), ("few", "n >= 3 && n <= 6"), ("many", "n >= 7 && n <= 10")],
    "id": [],
    "it": [("one", "n == 1"), ("many", "n != 0 && n % 1000000 == 0")],
    "ja": [],
    "kk": [("one", "n == 1")],
    "nl": [("one", "n == 1")],
    "pl": [("one", "n == 1"), ("few", "n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)"),
           ("many", "true")],
    "pt": [("one", "n == 1"), ("many", "n != 0 && n % 1000000 == 0")],
    "pt_BR": [("one", "n <= 1"), ("many", "n != 0 && n % 1000000 == 0")],
    "ru": [("one", "n % 10 == 1 && n % 100 != 11"),
           ("few", "n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)"), ("many", "true")],
    "sk": [("one", "n == 1"), ("few", "n >= 2 && n <= 4")],
    "sv": [("one", "n == 1")],
    "ta": [("one", "n == 1")],
    "tr": [("one", "n == 1")],
    "zh": [],
}


def plural_rule(code):
    rule = PLURAL_RULES.get(code)
    return rule if rule is not None else PLURAL_RULES[code.split("_")[0]]


def plural_categories(code):
    """The categories a whole number can fall in; a rule ending in "true" never reaches other."""
    rule = plural_rule(code)
    names = [c for c, _ in rule]
    return names if rule and rule[-1][1] == "true" else names + ["other"]

CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq final override import module
""".split())
# Members of AppLocalizations that are not messages, and Qt's keyword macros.
RESERVED_MEMBERS = {"of", "localeName", "signals", "slots", "emit", "foreach", "forever"}


class DataError(Exception):
    pass


def fail(path, key, problem):
    where = f"{path}: {key}: " if key else f"{path}: "
    raise DataError(where + problem)


def load_json(path):
    def no_duplicates(pairs):
        seen = {}
        for k, v in pairs:
            if k in seen:
                raise DataError(f"{path}: {k}: appears twice")
            seen[k] = v
        return seen

    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f, object_pairs_hook=no_duplicates)
    except FileNotFoundError:
        raise DataError(f"{path}: file is missing")
    except UnicodeDecodeError as e:
        raise DataError(f"{path}: not UTF-8 ({e})")
    except json.JSONDecodeError as e:
        raise DataError(f"{path}: line {e.lineno} column {e.colno}: {e.msg}")


def check_text(path, key, text, declared, require_all):
    """Checks the placeholders of one text against the message's declared arguments."""
    if not isinstance(text, str):
        fail(path, key, "text is not a string")
    if any(0xD800 <= ord(c) <= 0xDFFF for c in text):
        fail(path, key, "text holds a lone surrogate")
    used = PLACEHOLDER.findall(text)
    stray = PLACEHOLDER.sub("", text)
    if "{" in stray or "}" in stray:
        fail(path, key, "unmatched brace in text")
    for name in used:
        if name not in declared:
            fail(path, key, f"unknown placeholder {{{name}}}")
        if used.count(name) > 1:
            fail(path, key, f"placeholder {{{name}}} appears more than once")
    if require_all:
        for name in declared:
            if name not in used:
                fail(path, key, f"placeholder {{{name}}} is missing")


def check_forms(path, key, forms, code, declared, require_all):
    """A plural message's text: one non-empty text per category of the locale's rule."""
    expected = plural_categories(code)
    if isinstance(forms, str) and expected == ["other"]:
        forms = {"other": forms}
    if not isinstance(forms, dict):
        fail(path, key, f"a count message needs the plural forms {', '.join(expected)}")
    missing = [c for c in expected if not forms.get(c)]
    unknown = sorted(set(forms) - set(expected))
    if missing:
        fail(path, key, f"plural form(s) {', '.join(missing)} missing")
    if unknown:
        fail(path, key, f"plural form(s) {', '.join(unknown)} not used in {code}")
    for text in forms.values():
        check_text(path, key, text, declared, require_all)
    return forms


def member_name(key):
    return key + "_" if key in CPP_KEYWORDS else key


def read_catalogue(path):
    data = load_json(path)
    if not isinstance(data, dict) or set(data) != {"locales", "messages"}:
        fail(path, None, 'expected an object with "locales" and "messages"')

    locales = []
    codes = set()
    for entry in data["locales"]:
        if not isinstance(entry, dict) or not set(entry) <= {"code", "base"} or "code" not in entry:
            fail(path, None, f"bad locale entry {entry!r}")
        code = entry["code"]
        if not isinstance(code, str) or not CODE_PATTERN.match(code):
            fail(path, None, f"bad locale code {code!r}")
        if code in codes:
            fail(path, None, f"locale {code} appears twice")
        codes.add(code)
        locales.append({"code": code, "base": entry.get("base")})
    if "en" not in codes:
        fail(path, None, "the locale en is missing")
    for loc in locales:
        base = loc["base"]
        if base is None:
            if "_" in loc["code"]:
                fail(path, None, f"locale {loc['code']}: a country table needs its language table as base")
            continue
        if base not in codes:
            fail(path, None, f"locale {loc['code']}: unknown base {base}")
        if next(l for l in locales if l["code"] == base)["base"] is not None:
            fail(path, None, f"locale {loc['code']}: base {base} is itself a country table")
        if loc["code"].split("_")[0] != base or "_" not in loc["code"]:
            fail(path, None, f"locale {loc['code']}: a country table's base is its language")
        if base == "en" or loc["code"] == "en":
            fail(path, None, f"locale {loc['code']}: en is the reference, not a base")

    messages = []
    keys = set()
    members = set()
    for entry in data["messages"]:
        if not isinstance(entry, dict) or "key" not in entry:
            fail(path, None, f"bad message entry {entry!r}")
        key = entry["key"]
        if not isinstance(key, str) or not KEY_PATTERN.match(key):
            fail(path, key, "a key is lower camel case letters and digits")
        if key in keys:
            fail(path, key, "key appears twice")
        keys.add(key)
        extra = set(entry) - {"key", "family", "args", "en", "plural"}
        if extra:
            fail(path, key, f"unknown fields {sorted(extra)}")
        member = member_name(key)
        if member in RESERVED_MEMBERS or member in members:
            fail(path, key, f"member name {member} is taken")
        members.add(member)
        args = []
        for arg in entry.get("args", []):
            if not isinstance(arg, dict) or set(arg) != {"name", "type"}:
                fail(path, key, f"bad argument {arg!r}")
            if not isinstance(arg["name"], str) or not ARG_PATTERN.match(arg["name"]) \
                    or arg["name"] in CPP_KEYWORDS:
                fail(path, key, f"bad argument name {arg['name']!r}")
            if arg["type"] not in ARG_TYPES:
                fail(path, key, f"argument {arg['name']}: type is text or int")
            if any(a["name"] == arg["name"] for a in args):
                fail(path, key, f"argument {arg['name']} appears twice")
            args.append(arg)
        plural = entry.get("plural")
        if plural is not None and not any(a["name"] == plural and a["type"] == "int" for a in args):
            fail(path, key, f"plural {plural!r} is not an int argument")
        en = entry.get("en")
        if plural is not None:
            check_forms(path, key, en, "en", [a["name"] for a in args], require_all=True)
        else:
            if not isinstance(en, str) or en == "":
                fail(path, key, "the English text is missing")
            check_text(path, key, en, [a["name"] for a in args], require_all=True)
        family = entry.get("family")
        if family is not None and family not in FAMILY_SIZES:
            fail(path, key, f"unknown family {family!r}")
        if family is not None and args:
            fail(path, key, "a family message takes no arguments")
        if family == "podcastGenre" and not key.endswith(GENRE_SUFFIX):
            fail(path, key, f"a podcast genre key ends with {GENRE_SUFFIX}")
        if family is not None and plural is not None:
            fail(path, key, "a family message has no plural forms")
        messages.append({"key": key, "member": member, "args": args, "en": en, "family": family,
                         "plural": plural})

    for family, size in FAMILY_SIZES.items():
        count = sum(1 for m in messages if m["family"] == family)
        if count != size:
            fail(path, None, f"family {family} has {count} messages, expected {size}")
    return locales, messages


def read_locale(path, code, messages):
    data = load_json(path)
    if not isinstance(data, dict) or set(data) != {"locale", "texts"}:
        fail(path, None, 'expected an object with "locale" and "texts"')
    if data["locale"] != code:
        fail(path, None, f"locale is {data['locale']!r}, the file name says {code!r}")
    if not isinstance(data["texts"], dict):
        fail(path, None, '"texts" is not an object')
    by_key = {m["key"]: m for m in messages}
    texts = {}
    for key, text in data["texts"].items():
        if key not in by_key:
            fail(path, key, "unknown key")
        declared = [a["name"] for a in by_key[key]["args"]]
        if text == "" or text == {}:
            continue
        if by_key[key]["plural"] is not None:
            texts[key] = check_forms(path, key, text, code, declared, require_all=False)
        else:
            check_text(path, key, text, declared, require_all=False)
            texts[key] = text
    return texts


def class_name(code):
    return "AppLocalizations" + "".join(p[:1].upper() + p[1:].lower() for p in code.split("_"))


def file_stem(code):
    return "app_localizations_" + code.lower()


def cpp_string(text):
    """A C++ UTF-16 literal body; everything outside printable ASCII is escaped."""
    out = []
    for c in text:
        o = ord(c)
        if c == "\\":
            out.append("\\\\")
        elif c == '"':
            out.append('\\"')
        elif c == "\n":
            out.append("\\n")
        elif o < 0x20 or o == 0x7F:
            out.append(f"\\{o:03o}")
        elif o < 0x7F:
            out.append(c)
        elif o <= 0xFFFF:
            out.append(f"\\u{o:04X}")
        else:
            out.append(f"\\U{o:08X}")
    return "".join(out)


def comment_text(text):
    # Shown in the header next to the member; kept on one line and free of comment ends.
    return text.replace("\n", "\\n").replace("*/", "* /")


def signature(message, names=True, used=None):
    params = []
    for a in message["args"]:
        name = a["name"] if names and (used is None or a["name"] in used) else ""
        params.append(f"{ARG_TYPES[a['type']]}{' ' + name if name else ''}")
    return f"{message['member']}({', '.join(params)}) const"


def body(message, text):
    """The expression that builds the text: fixed pieces and arguments joined in order."""
    types = {a["name"]: a["type"] for a in message["args"]}
    pieces = []
    pos = 0
    for m in PLACEHOLDER.finditer(text):
        if m.start() > pos:
            pieces.append(f'u"{cpp_string(text[pos:m.start()])}"_s')
        name = m.group(1)
        pieces.append(f"QString::number({name})" if types[name] == "int" else name)
        pos = m.end()
    if pos < len(text) or not pieces:
        pieces.append(f'u"{cpp_string(text[pos:])}"_s')
    return " + ".join(pieces)


def plural_body(message, forms, code):
    """Statements that pick the form of the count's category under the locale's rule."""
    name = message["plural"]
    tests = []
    for category, condition in plural_rule(code):
        if condition == "true":
            return tests, body(message, forms[category])
        tests.append(f"    if ({condition}) return {body(message, forms[category])};")
    return tests, body(message, forms["other"])


def plural_lines(message, forms, code):
    tests, last = plural_body(message, forms, code)
    if not tests:
        return [f"    return {last};"], False
    name = message["plural"]
    # Unsigned: the magnitude of the most negative count still fits.
    return [f"    const quint64 n = {name} < 0 ? 0 - quint64({name}) : quint64({name});"] + tests + \
        [f"    return {last};"], True


def used_args(text):
    if isinstance(text, dict):
        return set().union(*(set(PLACEHOLDER.findall(t)) for t in text.values()))
    return set(PLACEHOLDER.findall(text))


GENERATED_NOTE = "// Generated from app/l10n/data by tools/generate_app_localizations.py. Do not edit.\n"


def render_interface(template, messages):
    lines = []
    for m in messages:
        en = m["en"]["other"] if m["plural"] else m["en"]
        lines.append(f"    // en: \"{comment_text(en)}\"")
        lines.append(f"    virtual QString {signature(m)} = 0;")
    marker = "    // @MESSAGES@\n"
    if marker not in template:
        raise DataError("template: the line '    // @MESSAGES@' is missing")
    return GENERATED_NOTE + template.replace(marker, "\n".join(lines) + "\n")


def render_table(locale, resolved, overrides, messages):
    code, base = locale["code"], locale["base"]
    cls = class_name(code)
    base_cls = class_name(base) if base else "AppLocalizations"
    base_header = f'"l10n/{file_stem(base)}.h"' if base else '"l10n/app_localizations.h"'
    chosen = [m for m in messages if m["key"] in overrides] if base else messages
    header = [GENERATED_NOTE, "#pragma once\n", f"#include {base_header}\n",
              f"class {cls} : public {base_cls} {{", "public:",
              "    QString localeName() const override;"]
    for m in chosen:
        header.append(f"    QString {signature(m)} override;")
    header.append("};\n")

    source = [GENERATED_NOTE, f'#include "l10n/{file_stem(code)}.h"\n',
              "using namespace Qt::StringLiterals;\n",
              f'QString {cls}::localeName() const {{ return u"{code}"_s; }}\n']
    for m in chosen:
        text, rule = resolved[m["key"]]
        used = used_args(text)
        if m["plural"]:
            lines, counts = plural_lines(m, text, rule)
            if counts:
                used = used | {m["plural"]}
        source.append(f"QString {cls}::{signature(m, used=used)} {{")
        if m["plural"]:
            source.extend(lines)
        else:
            source.append(f"    return {body(m, text)};")
        source.append("}\n")
    return "\n".join(header), "\n".join(source)


def render_index(locales, messages):
    families = {f: [m for m in messages if m["family"] == f] for f in FAMILY_SIZES}
    h = [GENERATED_NOTE, "#pragma once\n", '#include "l10n/app_localizations.h"\n',
         "#include <QStringList>", "#include <QStringView>\n", "#include <array>", "#include <string_view>\n",
         "// Every message with its key and argument types, the tables, and the ordered families.",
         "class AppMessages {", "public:",
         "    enum class ArgumentType { text, integer };",
         "    struct Message {",
         "        std::u16string_view key;",
         "        int argumentCount;",
         "        std::array<ArgumentType, 2> argumentTypes;",
         "    };",
         "    struct Table {",
         "        std::u16string_view code;",
         "        std::u16string_view baseCode; // empty for a language table",
         "        const AppLocalizations& (*instance)();",
         "    };",
         "    using Member = QString (AppLocalizations::*)() const;",
         "    struct FamilyMember {",
         "        std::u16string_view key;",
         "        Member member;",
         "    };\n",
         f"    static constexpr int count = {len(messages)};",
         "    static const std::array<Message, count>& messages();",
         "    // The tables in the catalogue's order; each instance is immutable and lives for the process.",
         f"    static const std::array<Table, {len(locales)}>& tables();",
         "    // The text of message `index` (integer arguments given as digits).",
         "    static QString text(const AppLocalizations& l10n, int index, const QStringList& arguments);\n"]
    for f, ms in families.items():
        h.append(f"    static const std::array<FamilyMember, {len(ms)}>& {f}Members();")
    h.append("};\n")

    c = [GENERATED_NOTE, '#include "l10n/app_messages.h"\n']
    for loc in locales:
        c.append(f'#include "l10n/{file_stem(loc["code"])}.h"')
    c.append("\nnamespace {\n")
    for loc in locales:
        c.append(f"const AppLocalizations& {class_name(loc['code'])}Instance() {{")
        c.append(f"    static const {class_name(loc['code'])} table;")
        c.append("    return table;\n}\n")
    c.append("qint64 integerArgument(const QStringList& arguments, int i) { return arguments.value(i).toLongLong(); }")
    c.append("QString textArgument(const QStringList& arguments, int i) { return arguments.value(i); }\n")
    c.append("} // namespace\n")
    c.append("const std::array<AppMessages::Message, AppMessages::count>& AppMessages::messages() {")
    c.append("    using enum ArgumentType;")
    c.append("    static constexpr std::array<Message, count> all{{")
    for m in messages:
        types = [("integer" if a["type"] == "int" else "text") for a in m["args"]]
        types += ["text"] * (2 - len(types))
        c.append(f'        {{u"{m["key"]}", {len(m["args"])}, {{{types[0]}, {types[1]}}}}},')
    c.append("    }};\n    return all;\n}\n")
    c.append(f"const std::array<AppMessages::Table, {len(locales)}>& AppMessages::tables() {{")
    c.append(f"    static constexpr std::array<Table, {len(locales)}> all{{{{")
    for loc in locales:
        c.append(f'        {{u"{loc["code"]}", u"{loc["base"] or ""}", &{class_name(loc["code"])}Instance}},')
    c.append("    }};\n    return all;\n}\n")
    c.append("QString AppMessages::text(const AppLocalizations& l10n, int index, const QStringList& arguments) {")
    c.append("    switch (index) {")
    for i, m in enumerate(messages):
        args = ", ".join(
            (f"integerArgument(arguments, {j})" if a["type"] == "int" else f"textArgument(arguments, {j})")
            for j, a in enumerate(m["args"]))
        c.append(f"    case {i}: return l10n.{m['member']}({args});")
    c.append("    default: return {};\n    }\n}\n")
    for f, ms in families.items():
        c.append(f"const std::array<AppMessages::FamilyMember, {len(ms)}>& AppMessages::{f}Members() {{")
        c.append(f"    static constexpr std::array<FamilyMember, {len(ms)}> all{{{{")
        for m in ms:
            c.append(f"        {{u\"{m['key']}\", &AppLocalizations::{m['member']}}},")
        c.append("    }};\n    return all;\n}\n")
    return "\n".join(h), "\n".join(c)


def write_if_changed(path, content, written):
    written.add(os.path.abspath(path))
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == content:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(content)
    os.replace(tmp, path)


def generate(args):
    locales, messages = read_catalogue(args.catalogue)
    codes = [l["code"] for l in locales]
    present = {os.path.splitext(n)[0] for n in os.listdir(args.locales) if n.endswith(".json")}
    for name in sorted(present - set(codes)):
        fail(os.path.join(args.locales, name + ".json"), None, "locale is not in the catalogue's list")
    if "en" in present:
        fail(os.path.join(args.locales, "en.json"), None, "the English texts live in the catalogue")

    english = {m["key"]: (m["en"], "en") for m in messages}
    own = {"en": {k: t for k, (t, _) in english.items()}}
    for code in codes:
        if code != "en":
            own[code] = read_locale(os.path.join(args.locales, code + ".json"), code, messages)

    # What each table answers: its own text, else its base's, else English.
    resolved, overrides = {}, {}
    # A plural text keeps the rule of the table that worded it.
    for loc in locales:
        code = loc["code"]
        if loc["base"] is None:
            resolved[code] = {k: (own[code][k], code) if k in own[code] else english[k] for k in english}
    for loc in locales:
        code = loc["code"]
        if loc["base"] is not None:
            base = resolved[loc["base"]]
            overrides[code] = {k for k, t in own[code].items() if t != base[k][0]}
            resolved[code] = {k: (own[code][k], code) if k in own[code] else base[k] for k in english}

    with open(args.template, encoding="utf-8") as f:
        template = f.read()
    os.makedirs(args.out, exist_ok=True)
    written = set()
    write_if_changed(os.path.join(args.out, "app_localizations.h"), render_interface(template, messages), written)
    for loc in locales:
        h, c = render_table(loc, resolved[loc["code"]], overrides.get(loc["code"], set()), messages)
        write_if_changed(os.path.join(args.out, file_stem(loc["code"]) + ".h"), h, written)
        write_if_changed(os.path.join(args.out, file_stem(loc["code"]) + ".cpp"), c, written)
    h, c = render_index(locales, messages)
    write_if_changed(os.path.join(args.out, "app_messages.h"), h, written)
    write_if_changed(os.path.join(args.out, "app_messages.cpp"), c, written)
    if args.expect:
        missing = sorted(set(os.path.abspath(p) for p in args.expect) - written)
        if missing:
            raise DataError("the build expects files that the data does not make: " + ", ".join(missing))

    if args.coverage:
        lines = []
        for loc in locales:
            n = len(own[loc["code"]])
            kind = f"overrides of {loc['base']}" if loc["base"] else "worded"
            count = len(overrides[loc["code"]]) if loc["base"] else n
            lines.append(f"{loc['code']}\t{kind} {count} of {len(messages)}")
        write_if_changed(args.coverage, "\n".join(lines) + "\n", written)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("")


def locale_file_text(code, texts, messages):
    """The layout of a locale file: every key in the catalogue's order, one per line."""
    rows = [f"    {json.dumps(m['key'])}: "
            f"{json.dumps(texts.get(m['key'], {} if m['plural'] else ''), ensure_ascii=False)}"
            for m in messages]
    return "{\n  \"locale\": " + json.dumps(code) + ",\n  \"texts\": {\n" + ",\n".join(rows) + "\n  }\n}\n"


def sync(args):
    """Rewrites every locale file with all keys in order, empty where there is no text yet."""
    locales, messages = read_catalogue(args.catalogue)
    for loc in locales:
        if loc["code"] == "en":
            continue
        path = os.path.join(args.locales, loc["code"] + ".json")
        texts = read_locale(path, loc["code"], messages) if os.path.exists(path) else {}
        write_if_changed(path, locale_file_text(loc["code"], texts, messages), set())


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--catalogue", required=True)
    p.add_argument("--locales", required=True)
    p.add_argument("--template")
    p.add_argument("--out", help="where the generated sources go")
    p.add_argument("--sync", action="store_true",
                   help="instead of generating, list every key in every locale file (new ones empty)")
    p.add_argument("--stamp")
    p.add_argument("--coverage", help="write how many texts each table words itself")
    p.add_argument("--expect", nargs="*", default=[], help="files the build system expects")
    args = p.parse_args()
    if not args.sync and not (args.out and args.template):
        p.error("--out and --template are required")
    try:
        sync(args) if args.sync else generate(args)
    except DataError as e:
        print(f"error: {e}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
