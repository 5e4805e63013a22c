/*
 * Declares a settings group for starred stations that keeps pointers to its export and import
 * buttons, so callers can reach them after construction.
 */
#pragma once

#include "settings/view/settings_section.h"

class QToolButton;
class StateScope;

// The starred stations: export and import.
class RadioSection : public SettingsSection {
    Q_OBJECT
public:
    explicit RadioSection(StateScope& scope, QWidget* parent = nullptr);
    QToolButton* exportButton() const { return export_; }
    QToolButton* importButton() const { return import_; }

private:
    QToolButton* export_ = nullptr;
    QToolButton* import_ = nullptr;
};
