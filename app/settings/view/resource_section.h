#pragma once

#include "settings/view/settings_section.h"

class StateScope;

// What the application may spend: animations, data for stream-title art, the window size.
class ResourceSection : public SettingsSection {
    Q_OBJECT
public:
    explicit ResourceSection(StateScope& scope, QWidget* parent = nullptr);
};
