#pragma once

#include "common/view/icons/icon_data.h"
#include "common/view/palette_change_hook.h"

#include <QColor>
#include <QToolButton>

#include <optional>

class StateScope;

class QMenu;
class VolumeSlider;

// The volume button: a speaker glyph by the volume, opening a menu with the upright slider.
class VolumeSliderPopup : public QToolButton {
    Q_OBJECT
public:
    explicit VolumeSliderPopup(StateScope& scope, std::optional<QColor> color = std::nullopt,
                               QWidget* parent = nullptr);

    // The speaker glyph of a volume: muted at 0 or less, low up to 20, medium up to 50, else
    // high; high while unknown.
    static IconData glyphFor(std::optional<double> volume);
    const IconData& glyph() const { return glyph_; }
    QMenu* volumeMenu() const { return menu_; }
    VolumeSlider* slider() const { return slider_; }

    // Where a menu of `menu` size opens for a button at `button` in a window at `window`
    // (all global): above the button when it fits inside the window (the player bar is at
    // the bottom), else below it, else as far inside as it goes; centred on the button and
    // moved sideways to stay inside.
    static QPoint menuPosition(const QRect& button, const QSize& menu, const QRect& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    std::optional<QColor> color_;
    std::optional<double> volume_;
    IconData glyph_;
    QMenu* menu_;
    VolumeSlider* slider_;
    PaletteChangeHook paletteHook_{this, [this] { refresh(); },
                                   PaletteChangeHook::Also::languageChange};
};
