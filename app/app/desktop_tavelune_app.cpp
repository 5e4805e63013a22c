#include "app/desktop_tavelune_app.h"

#include "app/window_title_bar.h"
#include "common/view/theme/theme_controller.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/preference_keys.h"

#include <QApplication>

#include <algorithm>
#include <QPalette>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DesktopTaveluneApp::DesktopTaveluneApp(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope), theme_(std::make_unique<ThemeController>()) {
    systemIsDark();  // before our palette replaces the desktop's
    setObjectName(u"desktopTaveluneApp"_s);
    setWindowTitle(u"Tavelune"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new WindowTitleBar(this));
    contentArea_ = new QWidget(this);
    contentArea_->setObjectName(u"applicationContent"_s);
    auto* contentLayout = new QVBoxLayout(contentArea_);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(contentArea_, 1);

    const auto changed = [this] { update(); };
    themeIndex_ = scope.watch(settingsIntManagerProvider(PreferenceKeys::themeIndex), changed);
    useVerdelTheme_ = scope.watch(settingsBoolManagerProvider(PreferenceKeys::useVerdelTheme), changed);
    theme_->install(qApp);
    update();
}

DesktopTaveluneApp::~DesktopTaveluneApp() = default;

bool DesktopTaveluneApp::systemIsDark() {
    // Read once, before the application's own palette replaces the desktop's.
    static const bool dark = QApplication::palette().color(QPalette::Window).lightness() < 128;
    return dark;
}

void DesktopTaveluneApp::setAccentInputs(const ThemeInputs& accent) {
    accent_ = accent;
    update();
}

void DesktopTaveluneApp::update() {
    ThemeInputs inputs = accent_;
    if (const auto& index = themeIndex_.state()) inputs.themeIndex = int(std::clamp<qint64>(*index, -1, 3));
    inputs.useVerdelTheme = useVerdelTheme_.state();
    inputs.systemIsDark = systemIsDark();
    inputs_ = inputs;
    theme_->setInputs(inputs);
}
