#pragma once

#include "settings/view/settings_section.h"

class CredentialField;
class QLabel;
class PreferenceSwitch;
class QPushButton;
class QToolButton;
class SettingsListTile;
class StateScope;

// The downloads folder, with a warning that a change deletes the downloads.
class DownloadsTile : public QWidget {
    Q_OBJECT
public:
    explicit DownloadsTile(StateScope& scope, QWidget* parent = nullptr);
    SettingsListTile* tile() const { return tile_; }
    QPushButton* selectButton() const { return select_; }

private:
    StateScope& scope_;
    SettingsListTile* tile_ = nullptr;
    QPushButton* select_ = nullptr;
};

// Export and import of the podcast subscriptions.
class ControlCollectionTile : public QWidget {
    Q_OBJECT
public:
    explicit ControlCollectionTile(StateScope& scope, QWidget* parent = nullptr);
    QToolButton* exportButton() const { return export_; }
    QToolButton* importButton() const { return import_; }

private:
    QToolButton* export_ = nullptr;
    QToolButton* import_ = nullptr;
};

// The podcasts' group: downloads folder, subscriptions, and the choice of the directory with
// the Podcast Index credentials.
class PodcastSection : public SettingsSection {
    Q_OBJECT
public:
    explicit PodcastSection(StateScope& scope, QWidget* parent = nullptr);

    DownloadsTile* downloadsTile() const { return downloads_; }
    ControlCollectionTile* collectionTile() const { return collection_; }
    PreferenceSwitch* podcastIndexSwitch() const { return usePodcastIndex_; }
    SettingsListTile* switchTile() const { return switchTile_; }
    CredentialField* keyField() const { return key_; }
    CredentialField* secretField() const { return secret_; }
    QToolButton* saveKeyButton() const { return saveKey_; }
    QToolButton* saveSecretButton() const { return saveSecret_; }
    // Why the last save failed, under the fields; hidden after a save that succeeds.
    QLabel* saveFailure() const { return saveFailure_; }
    QPushButton* confirmButton() const { return confirm_; }
    // Whether the stored value equals the field's text (the check icon is green then).
    bool keySaved() const;
    bool secretSaved() const;

private:
    void refresh();
    void switchOff();
    void confirmPodcastIndex();

    StateScope& scope_;
    DownloadsTile* downloads_ = nullptr;
    ControlCollectionTile* collection_ = nullptr;
    PreferenceSwitch* usePodcastIndex_ = nullptr;
    SettingsListTile* switchTile_ = nullptr;
    QWidget* fields_ = nullptr;
    SettingsListTile* fieldsTile_ = nullptr;
    CredentialField* key_ = nullptr;
    CredentialField* secret_ = nullptr;
    QToolButton* saveKey_ = nullptr;
    QToolButton* saveSecret_ = nullptr;
    QLabel* saveFailure_ = nullptr;
    SettingsListTile* confirmTile_ = nullptr;
    QPushButton* confirm_ = nullptr;
};
