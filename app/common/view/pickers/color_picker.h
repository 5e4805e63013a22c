#pragma once

#include "common/view/palette_change_hook.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;

// One colour and its shades, lightest first; `main` is one of the shades.
struct ColorSwatch {
    QColor main;
    QList<QColor> shades;
    bool operator==(const ColorSwatch&) const = default;
};

class ColorSwatches {
public:
    // The primary colours of the material palette (shades 50 to 900, main 500).
    static const QList<ColorSwatch>& primaries();
    // Their accents (shades 100, 200, 400, 700, main 200).
    static const QList<ColorSwatch>& accents();
    // Ten shades from near white to dark around `color`, which is the sixth.
    static ColorSwatch shadesOf(const QColor& color);
    static constexpr int ownShadeIndex = 5;
};

// Colour squares in rows that wrap; a click picks one, and one may be marked selected. From the
// keyboard, the arrows move a focus ring and Space or Enter picks.
class ColorSwatchGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int swatchSize = 36;
    static constexpr int spacing = 6;

    explicit ColorSwatchGrid(QWidget* parent = nullptr);

    void setColors(const QList<QColor>& colors, int selected = -1);
    const QList<QColor>& colors() const { return colors_; }
    int selected() const { return selected_; }
    QRect swatchRect(int index) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void picked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int columns(int width) const;

    QList<QColor> colors_;
    int selected_ = -1;
    int focused_ = 0;
};

// A hue ring around a square of saturation (left to right) and value (bottom to top).
class ColorWheel : public QWidget {
    Q_OBJECT
public:
    explicit ColorWheel(QWidget* parent = nullptr);

    QColor color() const;
    // Moves the markers without a signal.
    void setColor(const QColor& color);

    // Where on the ring a hue (0..1) lies, and where in the square a saturation and value.
    QPoint ringPoint(double hue) const;
    QPoint squarePoint(double saturation, double value) const;

Q_SIGNALS:
    // Each colour the user moves to.
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Drag { none, ring, square };
    QPointF center() const;
    double outerRadius() const;
    double innerRadius() const;
    QRectF square() const;
    void dragTo(QPointF point);

    double hue_ = 0, saturation_ = 1, value_ = 1;
    Drag drag_ = Drag::none;
    QImage ring_;
};

// Chooses a colour from the primary colours, their accents, an optional custom set or a colour
// wheel, each with the shades of the colour chosen. Every change is signalled at once.
class ColorPicker : public QWidget {
    Q_OBJECT
public:
    enum class PickerType { primary, accent, custom, wheel };

    // Opens on the swatch page that holds `initial`, else on the wheel. An empty custom set
    // offers no custom page.
    explicit ColorPicker(const QColor& initial, QList<ColorSwatch> customSet = {},
                         QWidget* parent = nullptr);

    QColor color() const { return color_; }
    PickerType pickerType() const { return type_; }
    void setPickerType(PickerType type);
    QList<PickerType> pickerTypes() const;
    QAbstractButton* pickerTypeButton(PickerType type) const;

    // The heading shown over the current page's choice.
    QString subheading() const;
    ColorSwatchGrid* swatchGrid() const { return swatches_; }
    ColorSwatchGrid* shadeGrid() const { return shades_; }
    ColorWheel* wheel() const { return wheel_; }
    QLabel* colorCode() const { return code_; }

Q_SIGNALS:
    void colorChanged(const QColor& color);

private:
    const QList<ColorSwatch>& swatchesOf(PickerType type) const;
    std::optional<std::pair<int, int>> find(PickerType type, const QColor& color) const;
    void pickSwatch(int index);
    void pickShade(int index);
    void pickOnWheel(const QColor& color);
    void setColor(const QColor& color);
    void showShades(const ColorSwatch& swatch);
    void applyLook();

    QList<ColorSwatch> custom_;
    QColor color_;
    PickerType type_ = PickerType::wheel;
    bool pageShown_ = false;
    ColorSwatch shown_;  // the swatch whose shades are shown
    QList<QAbstractButton*> typeButtons_;
    QLabel* wheelHeading_ = nullptr;
    QLabel* shadeHeading_ = nullptr;
    ColorWheel* wheel_ = nullptr;
    ColorSwatchGrid* swatches_ = nullptr;
    ColorSwatchGrid* shades_ = nullptr;
    QWidget* sample_ = nullptr;
    QLabel* code_ = nullptr;
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); }};
};
