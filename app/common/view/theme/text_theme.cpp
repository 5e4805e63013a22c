/*
 * Turns abstract text styles into fonts: a theme's styles share one colour, and each becomes a
 * QFont over the same family list.
 */
#include "common/view/theme/text_theme.h"

#include <QFontDatabase>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

QFont applicationFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // The system family stays first, so the others only supply glyphs it lacks.
    QStringList families{font.family()};
    // The CJK families of Debian's Noto package; missing ones are skipped by Qt.
    families << u"Noto Sans CJK SC"_s << u"Noto Sans CJK TC"_s << u"Noto Sans CJK HK"_s
             << u"Noto Sans CJK JP"_s;
    font.setFamilies(families);
    return font;
}

QFont TextStyle::font() const {
    QFont f = applicationFont();
    // Qt rejects pixel sizes below 1; a size of 0.4 rounds to 0 and becomes 1.
    f.setPixelSize(qMax(1, qRound(size)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

TextStyle TextStyle::copyWith(std::optional<qreal> s, std::optional<int> w,
                              std::optional<QColor> c) const {
    TextStyle t = *this;
    if (s) t.size = *s;
    if (w) t.weight = *w;
    if (c) t.color = *c;
    return t;
}

TextTheme TextTheme::create(const QColor& color) {
    auto s = [&color](qreal size, int weight) { return TextStyle{size, weight, color}; };
    // Positional, in the member order of TextTheme, three per group: the ninth entry, 14 at 500,
    // is titleSmall.
    return TextTheme{s(96, 300), s(60, 300), s(48, 400), s(40, 400), s(34, 400),
                     s(24, 400), s(20, 500), s(16, 400), s(14, 500), s(16, 400),
                     s(14, 400), s(12, 400), s(14, 500), s(12, 400), s(10, 400)};
}
