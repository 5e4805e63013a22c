#pragma once

#include "settings/view/settings_section.h"

#include <QList>

class StateScope;

class CredentialField;
class PreferenceSwitch;
class Progress;
class QLabel;
class QPushButton;
class SettingsListTile;

// The section's own state: the three credential fields, filled once from the stored values,
// and the two forms they belong to.
struct ExposeOnlineSectionState {
    struct Form {
        QList<CredentialField*> fields;
        QList<QLabel*> errors;
        QList<QString> emptyMessages;
    };
    CredentialField* lastFmKey = nullptr;
    CredentialField* lastFmSecret = nullptr;
    CredentialField* listenBrainzToken = nullptr;
    Form lastFmForm;
    Form listenBrainzForm;
};

// Reporting what plays to Last.fm and ListenBrainz: a switch for each and, while it is on,
// the credentials with the button that sets the service up.
class ExposeOnlineSection : public SettingsSection {
    Q_OBJECT
public:
    explicit ExposeOnlineSection(StateScope& scope, QWidget* parent = nullptr);

    const ExposeOnlineSectionState& state() const { return state_; }
    PreferenceSwitch* lastFmSwitch() const { return lastFm_; }
    PreferenceSwitch* listenBrainzSwitch() const { return listenBrainz_; }
    SettingsListTile* lastFmTile() const { return lastFmTile_; }
    SettingsListTile* lastFmFormTile() const { return lastFmFormTile_; }
    SettingsListTile* listenBrainzTile() const { return listenBrainzTile_; }
    SettingsListTile* listenBrainzFormTile() const { return listenBrainzFormTile_; }
    QLabel* lastFmConnected() const { return lastFmConnected_; }
    QLabel* listenBrainzConnected() const { return listenBrainzConnected_; }
    QPushButton* authorizeButton() const { return authorize_; }
    QPushButton* listenBrainzSaveButton() const { return saveToken_; }
    // The rings while the set-ups run, and their failures under the forms.
    Progress* lastFmRing() const { return lastFmRing_; }
    Progress* listenBrainzRing() const { return listenBrainzRing_; }
    QLabel* lastFmFailure() const { return lastFmFailure_; }
    QLabel* listenBrainzFailure() const { return listenBrainzFailure_; }

    // Checks every field of the form and shows the message under each refused one.
    static bool validate(const ExposeOnlineSectionState::Form& form);

private:
    void refresh();
    void submit(const ExposeOnlineSectionState::Form& form, CredentialField* field,
                const QString& key);
    void authorizeLastFm();
    void setUpListenBrainz();

    StateScope& scope_;
    ExposeOnlineSectionState state_;
    PreferenceSwitch* lastFm_ = nullptr;
    PreferenceSwitch* listenBrainz_ = nullptr;
    SettingsListTile* lastFmTile_ = nullptr;
    SettingsListTile* lastFmFormTile_ = nullptr;
    SettingsListTile* listenBrainzTile_ = nullptr;
    SettingsListTile* listenBrainzFormTile_ = nullptr;
    QLabel* lastFmConnected_ = nullptr;
    QLabel* listenBrainzConnected_ = nullptr;
    QPushButton* authorize_ = nullptr;
    QPushButton* saveToken_ = nullptr;
    Progress* lastFmRing_ = nullptr;
    Progress* listenBrainzRing_ = nullptr;
    QLabel* lastFmFailure_ = nullptr;
    QLabel* listenBrainzFailure_ = nullptr;
    bool listenBrainzReady_ = false;
};
