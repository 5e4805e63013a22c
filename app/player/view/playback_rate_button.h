#pragma once

#include "common/view/icons/icon_data.h"
#include "common/view/palette_change_hook.h"

#include <QColor>
#include <QList>
#include <QToolButton>

#include <optional>

class StateScope;

class QActionGroup;
class QMenu;

// The playback rate: a menu of the six rates with the current one chosen.
class PlaybackRateButton : public QToolButton {
    Q_OBJECT
public:
    explicit PlaybackRateButton(StateScope& scope, std::optional<QColor> color = std::nullopt,
                                QWidget* parent = nullptr);

    static const QList<double>& rates();
    // "x" and the rate with at least one decimal: x0.75, x1.0, x2.0.
    static QString rateLabel(double rate);
    QColor iconColor() const;
    QMenu* rateMenu() const { return menu_; }
    const IconData& glyph() const { return glyph_; }

private:
    void refresh();

    std::optional<QColor> color_;
    double rate_ = 1.0;
    IconData glyph_;
    QMenu* menu_;
    QActionGroup* group_;
    PaletteChangeHook paletteHook_{this, [this] { refresh(); }};
};
