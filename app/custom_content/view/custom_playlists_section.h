#pragma once

#include "common/view/dialogs/confirmation_dialog.h"
#include "custom_content/manager/external_playlist_drafts_manager.h"
#include "local_audio/manager/has_tracks_manager.h"
#include "platform/state/watch.h"

#include <QWidget>

#include <chrono>
#include <functional>

class CustomContentWarning;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class StateScope;

// Makes playlists: an empty one by name, or one from each playlist file the user loads.
// Shown on the custom content page and, in a dialog, from the library.
class CustomPlaylistsSection : public QWidget {
    Q_OBJECT

public:
    // How long after an empty playlist is made its page opens: the side panel lists it first.
    static constexpr std::chrono::milliseconds openDelay{200};
    // Files named under "failed to import"; the rest are counted.
    static constexpr qsizetype shownFailures = 5;
    // Where the section sends the user; the defaults use the router.
    struct Navigation {
        std::function<void(const QString& name)> openPlaylist;
        std::function<void()> openLibrarySettings;
        std::function<void()> searchStations;
    };

    CustomPlaylistsSection(StateScope& scope, bool inDialog, QWidget* parent = nullptr);
    CustomPlaylistsSection(StateScope& scope, bool inDialog, Navigation navigation,
                           QWidget* parent = nullptr);

    static Navigation defaultNavigation(StateScope& scope);

    QLineEdit* nameField() const { return name_; }
    QPushButton* createButton() const { return create_; }
    QPushButton* loadButton() const { return load_; }
    QPushButton* importButton() const { return import_; }
    CustomContentWarning* warning() const { return warning_; }
    QLabel* failures() const { return failures_; }
    QLabel* emptyLibrary() const { return emptyText_; }
    QPushButton* settingsButton() const { return settings_; }
    // The shown draft rows, each with its name as object name.
    QList<QWidget*> draftRows() const;
    // Lets the user choose playlist files and reads them as drafts, in a waiting dialog.
    ConfirmationDialog<bool>::Opened loadFiles();
    // Names the files that brought nothing; empty hides the list.
    void showFailures(const QStringList& failures);

private:
    void showLibrary(const AsyncValue<bool>& hasTracks);
    void showDrafts(const PlaylistDrafts& drafts);
    QCoro::Task<void> createEmpty();
    QCoro::Task<void> importDrafts();

    StateScope* scope_;
    bool inDialog_;
    Navigation navigation_;
    Watch<HasTracksManager> hasTracks_;
    Watch<ExternalPlaylistDraftsManager> drafts_;
    QWidget* emptyBox_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QPushButton* settings_ = nullptr;
    QWidget* form_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* load_ = nullptr;
    QLabel* failures_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    CustomContentWarning* warning_ = nullptr;
    QPushButton* import_ = nullptr;
};
