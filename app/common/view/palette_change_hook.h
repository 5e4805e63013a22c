#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs a function whenever a widget gets a new palette (every theme switch restyles the
// application through its palette), and on request on a new language too, so widgets that
// draw themselves or cache themed looks follow without a changeEvent of their own. Keep it
// as the widget's last member, so it goes before what `react` touches.
//   PaletteChangeHook paletteHook_{this, [this] { applyLook(); }};
class PaletteChangeHook : public QObject {
public:
    enum class Also { nothing, languageChange };

    PaletteChangeHook(QWidget* widget, std::function<void()> react, Also also = Also::nothing);
    ~PaletteChangeHook() override;

    // Runs `draw` now and on every new palette, for as long as the widget lives: for a label
    // whose pixmap holds a tinted icon, which would keep the colour of the moment it was drawn.
    static void follow(QWidget* widget, std::function<void()> draw);

    // Runs every hook once more. The theme calls it when its style sheet is in place too:
    // re-polishing a widget puts back the palette it had before the sheet styled it, so
    // colours set while the palette changed may be undone, and a widget under one the sheet
    // styles may have seen no palette change at all.
    static void runAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    std::function<void()> react_;
    Also also_;
};
