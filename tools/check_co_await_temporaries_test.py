#!/usr/bin/env python3
"""Cases of the co_await check, from what probes of g++ 12 destroy twice and once."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_co_await_temporaries as check  # noqa: E402

PRELUDE = """
struct Options { QString name; int count = 0; };
struct Plain { int width = 0; std::optional<int> height; };
struct Made { Made() {} QString name; };
QCoro::Task<int> byOptions(Options options);
QCoro::Task<int> withDefault(int a, Options options = {});
QCoro::Task<int> bySize(const QString& url, QSize size);
QCoro::Task<int> byPlain(Plain plain);
"""

# Destroyed twice: each must be reported.
TWICE = [
    "co_await QtConcurrent::run([bytes, pixels] { return decode(bytes, pixels); });",
    "const QImage image = co_await QtConcurrent::run([bytes] {\n return decode(bytes);\n});",
    "co_await runner.run([self = QPointer(this)] { return 1; });",
    "co_await runner.run([=] { return value; });",
    "int x = [k] { return k.v; }() + co_await plainTask();",
    "co_await byOptions(Options{.name = name});",
    "co_await byOptions({.name = name});",
    "co_await byOptions(Options{name, 1});",
    "co_await byOptions({});",
    "co_await withDefault(1);",
    "Options options{name, co_await count()};",
    "co_return Options{name, co_await count()};",
    "co_return {name, co_await count()};",
    "if (co_await check([value] { return value; })) return;",
]

# Destroyed once: none may be reported.
ONCE = [
    "co_await QtConcurrent::run(job);",
    "auto job = [bytes] { return decode(bytes); };",
    "co_await QtConcurrent::run([] { return 1; });",
    "co_await runner.run([this] { return 1; });",
    "co_await runner.run([&] { return 1; });",
    "co_await runner.run([&items, this] { return items.size(); });",
    "co_await str(QString::number(5));",
    "co_await str(name + u\"x\"_s);",
    "co_await bytes(QByteArray(100, 'x'));",
    "co_await QtConcurrent::run(decodeFile, QString(path));",
    "co_await future();",
    "co_await byOptions(std::move(options));",
    "co_await withDefault(1, std::move(options));",
    "co_await bySize(url, {10, 10});",
    "co_await byPlain(Plain{1, 2});",
    "co_await guard([]() -> QCoro::Task<int> { co_return co_await gates->next(); });",
    "showDialog(&window, {.onConfirm = [work]() -> QCoro::Task<int> { co_return co_await work.future(); }});",
    "Options options{name, 2};\nco_await byOptions(std::move(options));",
    "for (const auto& row : rows) { co_await save(row); }\nauto later = Options{name, 2};",
    "// co_await QtConcurrent::run([bytes] { return 1; });",
    "Logger::i(u\"co_await run([x] {})\"_s);",
    "Awaiter operator co_await() const { return Awaiter{state_}; }",
]


def problems(body):
    text = PRELUDE + "QCoro::Task<void> f() {\n" + body + "\n}\n"
    aggregates = check.aggregate_types({"case": text})
    return check.check_text(text, aggregates, check.declarations({"case": text}))


class CoAwaitTemporaries(unittest.TestCase):
    def test_destroyed_twice_is_reported(self):
        for body in TWICE:
            with self.subTest(body=body):
                self.assertTrue(problems(body))

    def test_destroyed_once_is_not(self):
        for body in ONCE:
            with self.subTest(body=body):
                self.assertEqual(problems(body), [])


if __name__ == "__main__":
    unittest.main()
