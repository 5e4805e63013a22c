#include "common/view/theme/theme_controller.h"

#include "common/view/palette_change_hook.h"
#include "common/view/theme/app_style.h"
#include "common/view/theme/text_theme.h"
#include "common/view/theme/theme_palette.h"

#include "platform/service_registry.h"

#include <QApplication>

ThemeController::ThemeController(QObject* parent) : QObject(parent) {
    theme_ = compute();
}

ThemeController::~ThemeController() = default;

void ThemeController::setInputs(const ThemeInputs& inputs) {
    if (inputs == inputs_) return;
    inputs_ = inputs;
    ThemeData next = compute();
    if (next == theme_) return;
    // Still the old look: a window can keep a picture of it to fade from.
    Q_EMIT themeAboutToChange();
    theme_ = std::move(next);
    if (app_) applyTo(app_);
    Q_EMIT themeChanged();
}

ThemeData ThemeController::compute() {
    const ThemeFamily family = ThemeSelection::family(inputs_);
    const QRgb seed = ThemeSelection::seed(inputs_).rgba();
    const bool dark = ThemeSelection::isDark(inputs_);
    if (!cache_ || cache_->family != family || cache_->seed != seed)
        cache_ = Cached{family, seed, nullptr, nullptr};
    auto& slot = dark ? cache_->dark : cache_->light;
    if (!slot) {
        const QColor c = QColor::fromRgba(seed);
        slot = std::make_shared<ThemeData>(dark ? ThemeSelection::darkTheme(family, c)
                                                : ThemeSelection::lightTheme(family, c));
    }
    return *slot;
}

void ThemeController::applyTo(QApplication* app) {
    if (!app) return;
    // Once: with a style sheet, app->style() is the sheet's wrapper, never an AppStyle, and a
    // new style repolishes every widget a second time.
    if (!styleApplied_) {
        styleApplied_ = true;
        app->setStyle(new AppStyle);
    }
    // The font does not follow the seed: set it once, a new font relayouts every widget.
    if (!fontApplied_) {
        fontApplied_ = true;
        app->setFont(applicationFont());
    }
    app->setPalette(ThemePalette::palette(theme_));
    const QString sheet = ThemePalette::styleSheet(theme_);
    if (sheet != appliedStyleSheet_) {
        appliedStyleSheet_ = sheet;
        app->setStyleSheet(sheet);
    }
    PaletteChangeHook::runAll();
}

const ThemeData& ThemeController::current() {
    // A lookup per call, no copy of the pointer: nothing to go stale when the registry resets.
    if (const auto* controller = ServiceRegistry::instance().peek<ThemeController>())
        return controller->theme_;
    static const ThemeData fallback = ThemeSelection::theme(ThemeInputs{});
    return fallback;
}

void ThemeController::install(QApplication* app) {
    app_ = app;
    applyTo(app);
    Q_EMIT themeChanged();
}
