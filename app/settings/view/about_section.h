#pragma once

#include "settings/view/settings_section.h"

class Progress;
class QLabel;
class QPushButton;
class SettingsListTile;
class StateScope;

// The running version with the release check's news, and the contributors.
class AboutTile : public QWidget {
    Q_OBJECT
public:
    explicit AboutTile(StateScope& scope, QWidget* parent = nullptr);

    SettingsListTile* tile() const { return tile_; }
    QLabel* titleText() const { return title_; }
    bool showsRing() const;
    QPushButton* contributorsButton() const { return contributors_; }
    // What a tap on the title opens; nothing without a known tag.
    void tapTitle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    StateScope& scope_;
    SettingsListTile* tile_ = nullptr;
    QLabel* title_ = nullptr;
    Progress* ring_ = nullptr;
    QPushButton* contributors_ = nullptr;
};

// The licences of what the application is built with.
class LicenseTile : public QWidget {
    Q_OBJECT
public:
    explicit LicenseTile(StateScope& scope, QWidget* parent = nullptr);
    QPushButton* dependenciesButton() const { return dependencies_; }

private:
    QPushButton* dependencies_ = nullptr;
};

// "About Tavelune": the version row and the licences row.
class AboutSection : public SettingsSection {
    Q_OBJECT
public:
    explicit AboutSection(StateScope& scope, QWidget* parent = nullptr);
    AboutTile* aboutTile() const { return about_; }
    LicenseTile* licenseTile() const { return license_; }

private:
    AboutTile* about_ = nullptr;
    LicenseTile* license_ = nullptr;
};
