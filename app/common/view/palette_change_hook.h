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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* widget_;
    std::function<void()> react_;
    Also also_;
};
