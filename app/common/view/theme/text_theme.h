#pragma once

#include <QColor>
#include <QFont>

#include <optional>

// One text style: size in logical pixels, weight 100..900, colour, line height factor
// (0: the font's own) and letter spacing.
struct TextStyle {
    qreal size = 14;
    int weight = 400;
    QColor color;
    qreal height = 0;
    qreal letterSpacing = 0;

    QFont font() const;
    TextStyle copyWith(std::optional<qreal> size = {}, std::optional<int> weight = {},
                       std::optional<QColor> color = {}) const;
    bool operator==(const TextStyle&) const = default;
};

// The fifteen text styles of a theme.
struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;

    // The application's text theme: the system font in `color`.
    static TextTheme create(const QColor& color);
    bool operator==(const TextTheme&) const = default;
};

// The system UI font with fall-backs for Chinese text.
QFont applicationFont();
