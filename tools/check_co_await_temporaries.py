#!/usr/bin/env python3
"""Fails on aggregate-initialised objects in a statement that contains a co_await.

g++ 12 destroys such an object twice when the statement that creates it also suspends: a
lambda that captures by value, a braced list of an aggregate (designated initialisers, a
struct without constructors, std::array), and an aggregate default argument. Probes show it
for the operand of co_await, for other parts of the same statement and for a named variable
initialised in it; objects built by a constructor or a function call (QString, QByteArray,
QFuture, std::function, QCoro::Task) are destroyed once.

Give the object a name in a statement of its own, then await:
    auto job = [bytes] { ... };
    auto future = QtConcurrent::run(job);
    co_await future;

Usage: check_co_await_temporaries.py [--root DIR] [FILE ...]
Without files it checks app/, host/ and tests/ under the root.
"""
import argparse
import os
import re
import sys

REASON = ("g++ 12 destroys an aggregate-initialised object (lambda with by-value captures, "
          "braced aggregate, aggregate default argument) twice when its statement contains a "
          "co_await; name it in a statement of its own first")

TOKEN = re.compile(r"""
    (?P<id>[A-Za-z_]\w*)
  | (?P<num>\.?\d[\w.']*)
  | (?P<op>::|->|\.\.\.|&&|\|\||<<=|>>=|==|!=|<=|>=|\+\+|--|[-+*/%&|^!~=<>?:;,.(){}\[\]#])
""", re.X)

CONTROL = {"if", "while", "for", "switch", "catch"}
BLOCK_BEFORE = {";", "{", "}", "else", "do", "try", ":", "mutable", "noexcept", "const", "override",
                "final"}
OPEN = {"(": ")", "[": "]", "{": "}"}
CLOSE = {v: k for k, v in OPEN.items()}
SAFE_CAPTURE = re.compile(r"^(&|&\s*\w+|this)$")


def strip_source(text):
    """Blanks comments, literals and preprocessor lines, keeping offsets and line numbers."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            while j < n and not (text[j] == "\n" and text[j - 1] != "\\"):
                j += 1
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        if c == "\n":
            line_start = True
        elif not c.isspace():
            line_start = False
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")
                                                         or text[i - 1] in "u8LU"):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


class Tokens:
    def __init__(self, text):
        self.text = strip_source(text)
        self.toks = [(m.group(), m.start()) for m in TOKEN.finditer(self.text)]
        self.match = {}
        stack = []
        for k, (t, _) in enumerate(self.toks):
            if t in OPEN:
                stack.append(k)
            elif t in CLOSE and stack and self.toks[stack[-1]][0] == CLOSE[t]:
                o = stack.pop()
                self.match[o] = k
                self.match[k] = o

    def t(self, k):
        return self.toks[k][0] if 0 <= k < len(self.toks) else ""

    def line(self, k):
        return self.text.count("\n", 0, self.toks[k][1]) + 1

    def lambda_intro(self, k):
        """k is a '['; true when it opens a lambda's capture list."""
        if self.t(k + 1) == "[" or self.t(k - 1) == "[":
            return False  # attribute
        prev = self.t(k - 1)
        if re.match(r"\w", prev) and prev not in ("return", "co_return", "co_await", "co_yield"):
            return False  # subscript or declarator
        if prev in (")", "]"):
            return False
        end = self.match.get(k)
        return end is not None and self.t(end + 1) in ("(", "{", "mutable", "->", "<")

    def lambda_body(self, k):
        """Index of the '{' of the lambda whose capture list opens at k."""
        j = self.match[k] + 1
        while j < len(self.toks) and self.t(j) != "{":
            if self.t(j) in ("(", "<") and j in self.match:
                j = self.match[j]
            elif self.t(j) == ";":
                return None
            j += 1
        return j if j < len(self.toks) else None

    def is_block(self, k):
        """k is a '{'; true for a compound statement or a function or lambda body."""
        prev = self.t(k - 1)
        if prev in BLOCK_BEFORE or prev == ")" or prev == "]":
            return True
        # A trailing return type: '-> QCoro::Task<int> {'.
        j = k - 1
        while j >= 0 and (re.match(r"\w", self.t(j)) or self.t(j) in ("::", "<", ">", ",", "*", "&")):
            j -= 1
        return self.t(j) == "->"

    def belongs_to_lambda(self, k):
        """k is a block '{'; true when it is a lambda's body."""
        j = k - 1
        while j >= 0 and self.t(j) not in (")", "]", ";", "{", "}"):
            j -= 1
        if self.t(j) == ")":
            j = self.match.get(j, 0) - 1
        return self.t(j) == "]" and self.lambda_intro(self.match.get(j, 0))


def statement_span(tk, k):
    """The full-expression (or declaration) around the co_await at k, as [start, end)."""
    # Forwards to the ';' or the closing bracket that ends it.
    e = k
    while e < len(tk.toks):
        t = tk.t(e)
        if t in OPEN and e in tk.match:
            e = tk.match[e] + 1
            continue
        if t == ";" or t in CLOSE:
            break
        e += 1
    # Backwards to the statement's start.
    s = k
    while s > 0:
        t = tk.t(s - 1)
        if t == ";" or t in ("else", "do"):
            break
        if t in CLOSE:
            o = tk.match.get(s - 1)
            if o is None:
                break
            if t == ")" and tk.t(o - 1) in CONTROL:
                break  # a control statement's condition is a full-expression of its own
            if t == "}" and tk.is_block(o) and not tk.belongs_to_lambda(o):
                break
            s = o
            continue
        if t in OPEN:
            if t == "(" and tk.t(s - 2) in CONTROL:
                break
            if t == "{" and tk.is_block(s - 1):
                break
        s -= 1
    return s, e


TRIVIAL_WORDS = {"int", "bool", "double", "float", "char", "char16_t", "long", "short", "unsigned", "signed",
                 "qint64", "quint64", "qint32", "quint32", "qint8", "quint8", "qint16", "quint16", "qreal",
                 "uint", "size_t", "qsizetype", "int64_t", "uint64_t", "int32_t", "uint32_t", "uint8_t",
                 "std", "optional", "chrono", "milliseconds", "seconds", "const", "static", "constexpr",
                 "inline", "QPoint", "QPointF", "QSize", "QSizeF", "QRect", "QRectF", "QMargins", "QColor",
                 "QRgb", "QChar"}


def aggregate_types(files):
    """Names of our structs and classes without constructors, whose destructor is not trivial.

    Aggregates of plain values (numbers, enums, pointers, sizes, colours) are destroyed
    twice harmlessly and are left out.
    """
    enums, bodies = set(), {}
    for text in files.values():
        tk = Tokens(text)
        for k in range(len(tk.toks) - 2):
            if tk.t(k) == "enum":
                enums.add(tk.t(k + 2) if tk.t(k + 1) in ("class", "struct") else tk.t(k + 1))
                continue
            if tk.t(k) not in ("struct", "class") or not re.match(r"\w", tk.t(k + 1)):
                continue
            name, j = tk.t(k + 1), k + 2
            while j < len(tk.toks) and tk.t(j) not in ("{", ";", "("):
                j += 1
            if tk.t(j) != "{" or j not in tk.match:
                continue
            body, x = [], j + 1
            while x < tk.match[j]:  # the body without nested bodies
                body.append(tk.t(x))
                x = tk.match[x] if tk.t(x) == "{" and x in tk.match else x
                x += 1
            ctor = any(body[x] == name and body[x + 1] == "(" and (x == 0 or body[x - 1] != "~")
                       for x in range(len(body) - 1))
            if not ctor and "virtual" not in body:
                bodies.setdefault(name, []).append(body)

    def members(body):
        cur = []
        for t in body:
            if t == ";":
                if cur and "(" not in cur[: cur.index("=") if "=" in cur else len(cur)] and cur[0] not in (
                        "using", "friend", "typedef", "static"):
                    decl = cur[: cur.index("=")] if "=" in cur else cur
                    decl = decl[: decl.index("{")] if "{" in decl else decl
                    yield decl[:-1]
                cur = []
            elif t not in ("public", "private", "protected") and not (t == ":" and not cur):
                cur.append(t)

    trivial = set()
    changed = True
    while changed:  # aggregates of trivial aggregates are trivial
        changed = False
        for name, variants in bodies.items():
            if name in trivial:
                continue
            if all(all(w in TRIVIAL_WORDS or w in enums or w in trivial or not re.match(r"[A-Za-z_]", w)
                       or (m and m[-1] == "*") for w in m)
                   for body in variants for m in members(body)):
                trivial.add(name)
                changed = True
    return set(bodies) - trivial


def declarations(files):
    """Every parameter list in the sources, by the function's name.

    Each entry is a list of parameters: (type tokens, has a default, default is '{}').
    """
    found = {}
    for text in files.values():
        tk = Tokens(text)
        for k, (t, _) in enumerate(tk.toks):
            if t != "(" or k not in tk.match or not re.match(r"[A-Za-z_]", tk.t(k - 1)):
                continue
            if not re.match(r"[\w>&*]", tk.t(k - 2)) or tk.t(k - 2) in ("return", "co_return", "co_await", "new"):
                continue  # a declaration has a type (or '~', 'explicit') before its name
            params, cur, depth = [], [], 0
            for x in range(k + 1, tk.match[k]):
                y = tk.t(x)
                depth += y in ("(", "<", "{", "[")
                depth -= y in (")", ">", "}", "]")
                if y == "," and depth == 0:
                    params.append(cur)
                    cur = []
                else:
                    cur.append(y)
            if cur:
                params.append(cur)
            entry = []
            for p in params:
                if "=" in p:
                    decl, default = p[:p.index("=")], p[p.index("=") + 1:]
                    entry.append((decl[:-1], True, default[-2:] == ["{", "}"]))
                else:
                    entry.append((p[:-1] if len(p) > 1 else p, False, False))
            found.setdefault(tk.t(k - 1), []).append(entry)
    return found


def names_aggregate(type_tokens, aggregates):
    return any(w in aggregates for w in type_tokens if re.match(r"[A-Za-z_]", w))


def argument_count(tk, k):
    """k is the '(' of a call."""
    end = tk.match.get(k)
    if end is None or end == k + 1:
        return 0
    count, x = 1, k + 1
    while x < end:
        if tk.t(x) in OPEN and x in tk.match:
            x = tk.match[x]
        elif tk.t(x) == ",":
            count += 1
        x += 1
    return count


def braced_type(tk, k):
    """The type named before a braced list at k, or None for a bare list."""
    prev = tk.t(k - 1)
    if prev == ">":
        depth, j = 0, k - 1
        while j >= 0:
            depth += tk.t(j) == ">"
            depth -= tk.t(j) == "<"
            if depth == 0:
                break
            j -= 1
        return tk.t(j - 1)
    if re.match(r"[A-Za-z_]", prev) and prev not in ("return", "co_return", "co_await", "co_yield"):
        # 'Type{...}' or a declaration 'Type name{...}'.
        if re.match(r"[A-Za-z_]", tk.t(k - 2)) and tk.t(k - 2) not in ("return", "co_return"):
            return tk.t(k - 2)
        return prev
    return None


def call_parameter_is_plain(tk, k, decls, aggregates):
    """k is a bare braced list; true when it is an argument whose parameter is no aggregate."""
    if tk.t(k - 1) not in ("(", ","):
        return False
    j, index = k - 1, 0
    while j >= 0 and tk.t(j) != "(":
        if tk.t(j) in CLOSE and j in tk.match:
            j = tk.match[j]
        elif tk.t(j) == ",":
            index += 1
        elif tk.t(j) in (";", "{", "}"):
            return False
        j -= 1
    candidates = [d for d in decls.get(tk.t(j - 1), []) if len(d) > index]
    return bool(candidates) and not any(names_aggregate(d[index][0], aggregates) for d in candidates)


def check_span(tk, s, e, aggregates, decls):
    problems = []
    k = s
    while k < e:
        t = tk.t(k)
        if t == "[" and tk.lambda_intro(k):
            captures = " ".join(tk.t(x) for x in range(k + 1, tk.match[k]))
            parts = [p.strip() for p in re.split(r"\s*,\s*", captures) if p.strip()]
            parts = [re.sub(r"&\s+", "&", p) for p in parts]
            if any(not SAFE_CAPTURE.match(p) for p in parts):
                problems.append((k, f"a lambda capturing [{captures}] by value"))
            body = tk.lambda_body(k)
            if body is not None and body in tk.match:
                k = tk.match[body] + 1
                continue
        elif t == "{" and k in tk.match:
            inner = [tk.t(x) for x in range(k + 1, min(k + 4, tk.match[k]))]
            name = braced_type(tk, k)
            if inner[:1] == ["."] and len(inner) > 2 and inner[2] == "=":
                problems.append((k, "a braced list with designated initialisers (an aggregate)"))
            elif name is None:
                if not call_parameter_is_plain(tk, k, decls, aggregates):
                    problems.append((k, "a braced list whose type is not named here (it may be an aggregate)"))
            elif name in aggregates or name == "array":
                problems.append((k, f"a braced list of the aggregate '{name}'"))
        elif t == "(" and re.match(r"[A-Za-z_]", tk.t(k - 1)) and tk.t(k - 1) in decls:
            count = argument_count(tk, k)
            candidates = [d for d in decls[tk.t(k - 1)]
                          if len(d) >= count and all(p[1] for p in d[count:])]
            if candidates and all(any(p[2] and names_aggregate(p[0], aggregates) for p in d[count:])
                                  for d in candidates):
                problems.append((k, f"a call of '{tk.t(k - 1)}' that leaves an aggregate argument "
                                    "to its default '{}'"))
        k += 1
    return problems


def check_text(text, aggregates, decls):
    tk = Tokens(text)
    seen, problems = set(), []
    for k, (t, _) in enumerate(tk.toks):
        if t != "co_await" or tk.t(k - 1) == "operator":
            continue
        s, e = statement_span(tk, k)
        if (s, e) in seen:
            continue
        seen.add((s, e))
        for at, what in check_span(tk, s, e, aggregates, decls):
            problems.append((tk.line(at), what))
    return sorted(set(problems))


def sources(root):
    for top in ("app", "host", "tests"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames[:] = [d for d in dirnames if d != "third_party_sources"]
            for f in filenames:
                if f.endswith((".cpp", ".h")):
                    yield os.path.join(dirpath, f)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    project = {}
    for path in sources(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            project[path] = f.read()
    checked = dict(project)
    if args.files:
        checked = {}
        for path in args.files:
            with open(path, encoding="utf-8", errors="replace") as f:
                checked[os.path.abspath(path)] = f.read()
        project.update(checked)
    aggregates = aggregate_types(project)
    decls = declarations(project)
    failures = 0
    for path, text in sorted(checked.items()):
        if "co_await" not in text:
            continue
        for line, what in check_text(text, aggregates, decls):
            print(f"{os.path.relpath(path, root)}:{line}: {what} in a statement with co_await: {REASON}.")
            failures += 1
    if failures:
        print(f"{failures} co_await statement(s) with an aggregate-initialised object.", file=sys.stderr)
        return 1
    print(f"co_await temporaries: {len(checked)} files clean.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
