#!/usr/bin/env python3
"""Generates the C++ message catalogue from app/l10n/data.

Input:
  catalogue.json      the locales (code, optional base) and the messages in order:
                      key, optional family, optional args [{name, type: text|int}], en.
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
ARG_TYPES = {"text": "const QString&", "int": "int"}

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
        extra = set(entry) - {"key", "family", "args", "en"}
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
        en = entry.get("en")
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
        messages.append({"key": key, "member": member, "args": args, "en": en, "family": family})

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
        check_text(path, key, text, [a["name"] for a in by_key[key]["args"]], require_all=False)
        if text != "":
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


def used_args(text):
    return set(PLACEHOLDER.findall(text))


GENERATED_NOTE = "// Generated from app/l10n/data by tools/generate_app_localizations.py. Do not edit.\n"


def render_interface(template, messages):
    lines = []
    for m in messages:
        lines.append(f"    // en: \"{comment_text(m['en'])}\"")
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
        text = resolved[m["key"]]
        source.append(f"QString {cls}::{signature(m, used=used_args(text))} {{")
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
    c.append("int integerArgument(const QStringList& arguments, int i) { return arguments.value(i).toInt(); }")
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

    english = {m["key"]: m["en"] for m in messages}
    own = {"en": english}
    for code in codes:
        if code != "en":
            own[code] = read_locale(os.path.join(args.locales, code + ".json"), code, messages)

    # What each table answers: its own text, else its base's, else English.
    resolved, overrides = {}, {}
    for loc in locales:
        if loc["base"] is None:
            resolved[loc["code"]] = {k: own[loc["code"]].get(k, english[k]) for k in english}
    for loc in locales:
        if loc["base"] is not None:
            base = resolved[loc["base"]]
            overrides[loc["code"]] = {k for k, t in own[loc["code"]].items() if t != base[k]}
            resolved[loc["code"]] = {k: own[loc["code"]].get(k, base[k]) for k in english}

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
            n = len(own[loc["code"]]) if loc["code"] != "en" else len(english)
            kind = f"overrides of {loc['base']}" if loc["base"] else "worded"
            count = len(overrides[loc["code"]]) if loc["base"] else n
            lines.append(f"{loc['code']}\t{kind} {count} of {len(messages)}")
        write_if_changed(args.coverage, "\n".join(lines) + "\n", written)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("")


def locale_file_text(code, texts, messages):
    """The layout of a locale file: every key in the catalogue's order, one per line."""
    rows = [f"    {json.dumps(m['key'])}: {json.dumps(texts.get(m['key'], ''), ensure_ascii=False)}"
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
