#pragma once

#include "common/view/theme/theme_data.h"
#include "common/view/theme/theme_selection.h"

#include <QObject>
#include <QString>

#include <memory>

class QApplication;

// Holds the theme the application shows and restyles the running application in place when
// an input changes: a new palette always, the style sheet only when its text changed. Custom
// painted widgets read `current()` and repaint on QEvent::PaletteChange. The application
// registers its controller in the service registry.
class ThemeController : public QObject {
    Q_OBJECT
public:
    explicit ThemeController(QObject* parent = nullptr);
    ~ThemeController() override;

    const ThemeInputs& inputs() const { return inputs_; }
    const ThemeData& theme() const { return theme_; }

    void setInputs(const ThemeInputs& inputs);
    // Applies the current theme to the application (palette, style sheet, style).
    void applyTo(QApplication* app);

    // The theme of the controller in the service registry, else the default light theme.
    static const ThemeData& current();
    // Makes the application show this controller's theme and follow its changes.
    void install(QApplication* app);

Q_SIGNALS:
    // Sent by `setInputs` before a new theme replaces the shown one.
    void themeAboutToChange();
    void themeChanged();

private:
    ThemeData compute();

    ThemeInputs inputs_;
    ThemeData theme_;
    QString appliedStyleSheet_;
    QApplication* app_ = nullptr;
    bool fontApplied_ = false;
    bool styleApplied_ = false;
    // The last seed's two themes: the mode can flip without regenerating them.
    struct Cached {
        ThemeFamily family;
        QRgb seed;
        std::shared_ptr<ThemeData> light, dark;
    };
    std::optional<Cached> cache_;
};
