/*
 * Lets the user choose the look of the app and stores each choice as a preference. A click writes
 * the setting, then refresh() reads the stored values back into the mode frames, the icon set
 * button and the colour row. The same refresh() runs when the watched settings or the two colour
 * switches change, so changes made elsewhere show here too. Choosing an icon set goes further: it
 * asks the shell to build the views again, which deletes this section.
 */
#include "settings/view/theme_section.h"

#include "common/data/preference_keys.h"
#include "common/navigation/shell_pages.h"
#include "common/view/dialogs/color_picker_dialog.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/view/preference_switch.h"
#include "settings/view/settings_list_tile.h"
#include "settings/view/theme_tile.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kThemeSectionTag = u"ThemeSection"_s;

// A preview and its label in a frame that marks the selected mode.
class ThemeModeFrame : public QAbstractButton {
public:
    ThemeModeFrame(ThemeMode mode, const QString& label, QWidget* parent)
        : QAbstractButton(parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(1, 1, 1, 1);
        column->setSpacing(8);
        // Neither the tile nor the label handles mouse presses, so a click on them reaches this
        // button.
        column->addWidget(new ThemeTile(mode, this), 0, Qt::AlignHCenter);
        auto* text = new QLabel(label, this);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        // paintEvent() never draws this text, the label above shows it; it gives the button a name
        // for text() and accessibility.
        setText(label);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!isChecked()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ThemeController::current().colorScheme.primary, 2));
        // The pen is 2 wide and centred on its path, so the inset of 1 keeps the whole stroke
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 15, 15);
    }
};

// The manager's state may hold no value; the setting's own default then stands in.
qint64 themeSectionInt(StateScope& scope, const Setting<qint64>& setting) {
    return setting.orDefault(scope.read(settingsIntManagerProvider(setting)).state());
}

// Starts the write and returns without waiting for it to finish.
void themeSectionStoreInt(StateScope& scope, const QString& key, qint64 value) {
    detachLogged(scope.read(settingsIntManagerProvider(key)).set(value), kThemeSectionTag);
}
}  // namespace

// Index 2 and any unknown stored index share the default branch, so the button always has a name
// to show.
QString ThemeSection::iconSetName(int index) {
    const auto& l10n = AppLocalizations::of();
    switch (index) {
        case 0:
            return l10n.iconSetVerdel();
        case 1:
            return l10n.iconSetAppleStyle();
        default:
            return l10n.iconSetMaterial();
    }
}

ThemeSection::ThemeSection(StateScope& scope, QWidget* parent)
    : SettingsSection(AppLocalizations::of().theme(), {}, parent), scope_(scope) {
    setObjectName(u"themeSection"_s);
    const auto& l10n = AppLocalizations::of();

    auto* previews = new QWidget;
    auto* row = new QHBoxLayout(previews);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    const QList<std::pair<ThemeMode, QString>> modes{{ThemeMode::system, l10n.system()},
                                                     {ThemeMode::light, l10n.light()},
                                                     {ThemeMode::dark, l10n.dark()}};
    // The position in `modes` is the value stored and the one refresh() compares with, so
    // reordering the list would change the meaning of preferences already saved.
    for (int index = 0; index < modes.size(); ++index) {
        auto* frame = new ThemeModeFrame(modes[index].first, modes[index].second, previews);
        frame->setObjectName(u"themeMode%1"_s.arg(index));
        connect(frame, &QAbstractButton::clicked, this, [this, index] {
            themeSectionStoreInt(scope_, PreferenceKeys::themeIndex, index);
            // The frames are in no exclusive group: a click toggles only the clicked one, and
            // would even uncheck the selected one. refresh() sets them all from the stored index
            // again.
            refresh();
        });
        modes_ << frame;
        row->addWidget(frame);
    }
    row->addStretch(1);
    auto* modeTile = new SettingsListTile(ListTilePosition::first);
    modeTile->setBody(previews);
    addEntry(modeTile);

    addEntry(PreferenceSwitch::tile(scope, PreferenceKeys::useVerdelTheme, ListTilePosition::middle,
                                    l10n.useVerdelThemeTitle(), l10n.useVerdelThemeDescription()));

    iconSet_ = new QToolButton;
    iconSet_->setObjectName(u"iconSetButton"_s);
    iconSet_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    iconSet_->setPopupMode(QToolButton::InstantPopup);
    // QToolButton::setMenu() takes no ownership, so the button is made the menu's parent and
    // deletes it.
    auto* menu = new QMenu(iconSet_);
    for (int index = 0; index < 3; ++index) {
        QAction* item = menu->addAction(iconSetName(index));
        connect(item, &QAction::triggered, this, [this, index] { chooseIconSet(index); });
    }
    iconSet_->setMenu(menu);
    WidgetX::keepPopupInWindow(menu, iconSet_);
    addEntry(new SettingsListTile(ListTilePosition::middle, {}, l10n.selectIconThemeTitle(),
                                  l10n.selectIconThemeDescription(), iconSet_));

    // This switch and the next are kept as members because refresh() reads their shown values.
    usePlayerColor_ = new PreferenceSwitch(scope, PreferenceKeys::usePlayerColor);
    addEntry(new SettingsListTile(ListTilePosition::middle, {}, l10n.usePlayerColorTitle(),
                                  l10n.usePlayerColorDescription(), usePlayerColor_));
    useCustomColor_ = new PreferenceSwitch(scope, PreferenceKeys::useCustomThemeColor);
    addEntry(new SettingsListTile(ListTilePosition::middle, {}, l10n.useCustomThemeColorTitle(),
                                  l10n.useCustomThemeColorDescription(), useCustomColor_));

    colorButton_ = new QPushButton(Iconz::icon(Iconz::color()), l10n.selectColor());
    colorButton_->setObjectName(u"selectColorButton"_s);
    connect(colorButton_, &QPushButton::clicked, this, [this] { openColorDialog(); });
    colorTile_ = new SettingsListTile(ListTilePosition::middle, {}, {}, {}, colorButton_);
    colorTile_->setObjectName(u"customColorTile"_s);
    addEntry(colorTile_);

    addEntry(PreferenceSwitch::tile(scope, PreferenceKeys::showPositionDuration,
                                    ListTilePosition::last, l10n.showPositionDurationTitle(),
                                    l10n.showPositionDurationDescription()));

    // The custom colour's key is not watched, as nothing in this section displays the stored
    // colour.
    for (const QString& key : {PreferenceKeys::themeIndex, PreferenceKeys::iconSetIndex})
        scope.watch(settingsIntManagerProvider(key), this, [this] { refresh(); });
    connect(usePlayerColor_, &PreferenceSwitch::storedChanged, this, [this] { refresh(); });
    connect(useCustomColor_, &PreferenceSwitch::storedChanged, this, [this] { refresh(); });
    // Has to come after all the controls are built, since refresh() uses them without null checks.
    refresh();
}

// Gives -1 when no frame is checked, as after refresh() meets a stored index outside 0 to 2.
int ThemeSection::selectedThemeIndex() const {
    for (int i = 0; i < modes_.size(); ++i)
        if (modes_[i]->isChecked()) return i;
    return -1;
}

void ThemeSection::refresh() {
    const qint64 themeIndex = themeSectionInt(scope_, PreferenceKeys::themeIndex);
    for (int i = 0; i < modes_.size(); ++i) {
        modes_[i]->setChecked(i == themeIndex);
        modes_[i]->update();
    }
    iconSet_->setText(iconSetName(int(themeSectionInt(scope_, PreferenceKeys::iconSetIndex))));
    // While the player's colour is in use the custom colour switch is disabled, but the colour row
    // follows that switch's value alone: with both on, the row stays visible.
    useCustomColor_->setEnabled(!usePlayerColor_->shownValue());
    colorTile_->setVisible(useCustomColor_->shownValue());
}

// Without a ShellPages, or without its restartApp, the index is still stored but nothing is
// rebuilt. The queued call has qApp as its receiver, so it still runs if this section is deleted
// first.
void ThemeSection::chooseIconSet(int index) {
    // Not awaited: the views are built again at once, with the new set.
    themeSectionStoreInt(scope_, PreferenceKeys::iconSetIndex, index);
    scope_.read(settingsScrollIndexProvider).set(0);
    // After the menu that asked has finished: the rebuild deletes it with this section.
    if (ShellPages* pages = ShellPages::find(scope_.services()); pages && pages->restartApp)
        QMetaObject::invokeMethod(qApp, pages->restartApp, Qt::QueuedConnection);
}

void ThemeSection::openColorDialog() {
    // No colour stored: the picker opens on a colour of its own, not a default of the setting.
    const QColor initial = QColor::fromRgba(
        QRgb(scope_.read(settingsIntManagerProvider(PreferenceKeys::customThemeColor))
                 .state()
                 .value_or(qint64(defaultCustomColor))));
    // Held in a QPointer, so colorDialog() gives null once the dialog is deleted.
    colorDialog_ = ColorPickerDialog::open(this, initial);
    colorDialog_->setObjectName(u"customColorDialog"_s);
    // Every colour picked is stored, so the theme follows live; closing keeps the last.
    connect(colorDialog_, &ColorPickerDialog::colorChanged, this, [this](const QColor& color) {
        // rgba() is an unsigned 32-bit value; widened to qint64 it stays positive. The default
        // 0xFFED3C63 would be stored as 4293737571, and the QRgb cast on opening restores the same
        // bits, alpha included.
        themeSectionStoreInt(scope_, PreferenceKeys::customThemeColor, qint64(color.rgba()));
    });
}
