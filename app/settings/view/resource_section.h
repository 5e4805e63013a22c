#pragma once

#include "settings/view/settings_section.h"

// What the application may spend: animations, data for stream-title art, the window size.
class ResourceSection : public SettingsSection {
    Q_OBJECT
public:
    explicit ResourceSection(QWidget* parent = nullptr);
};
