/*
 * Builds a titled column whose entries sit in a nested layout of their own, so entries added later
 * still land below the title and its gap. The title's style is read from the current theme at
 * construction and again through the header's palette hook.
 */
#include "settings/view/settings_section.h"

#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SettingsSection::SettingsSection(const QString& title, const QList<QWidget*>& entries,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"settingsSection"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = WidgetX::plainLabel(title, this);
    title_->setObjectName(u"settingsSectionTitle"_s);
    title_->setContentsMargins(0, 8, 0, 8);
    column->addWidget(title_);
    column->addSpacing(5);
    entries_ = new QVBoxLayout;
    entries_->setSpacing(0);
    column->addLayout(entries_);
    for (QWidget* entry : entries) addEntry(entry);
    applyLook();
}

QString SettingsSection::title() const {
    return title_->text();
}

// The section becomes the entry's parent and so deletes it; `entry` must not be null.
void SettingsSection::addEntry(QWidget* entry) {
    entry->setParent(this);
    entries_->addWidget(entry);
}

void SettingsSection::applyLook() {
    const ThemeData& theme = ThemeController::current();
    WidgetX::applyTextStyle(title_, theme.textTheme.titleMedium.copyWith({}, 600));
}
