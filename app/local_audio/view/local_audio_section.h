#pragma once

#include "settings/view/settings_section.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QPushButton;
class SettingsListTile;
class StateScope;

// The library's group of the settings page. Its first entry shows the music folder and
// chooses another one.
class LocalAudioSection : public SettingsSection {
    Q_OBJECT
public:
    explicit LocalAudioSection(StateScope& scope, QWidget* parent = nullptr);

    SettingsListTile* musicFolderTile() const { return musicFolder_; }
    QPushButton* selectButton() const { return select_; }

    // Asks for a folder and, unless the dialog was cancelled, stores it as the music folder
    // and starts a forced scan of it (not awaited). The scan keeps playlists, liked titles
    // and pins, so nothing is lost and nothing is asked, even for the same folder. Returns
    // the chosen folder.
    static QCoro::Task<std::optional<QString>> selectMusicFolder(StateScope& scope);

private:
    void showFolder();

    StateScope& scope_;
    SettingsListTile* musicFolder_ = nullptr;
    QPushButton* select_ = nullptr;
};
