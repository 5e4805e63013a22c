#pragma once

#include "common/data/audio_page_type.h"
#include "common/navigation/master_source.h"
#include "common/navigation/side_panel_page.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class ServiceRegistry;

// What a play button of the side panel needs of play-anywhere. The feature that plays pages
// provides it; without it, side-panel entries show no play button.
class MasterPlayAnywhere : public QObject {
    Q_OBJECT
public:
    // Plays the entry's page, or pauses and resumes it when it is the queue already.
    virtual void play(AudioPageType pageType, const QString& pageId) = 0;
    virtual bool isLoading() const = 0;
    // The page id of the request that is loading.
    virtual std::optional<QString> pendingPageId() const = 0;
Q_SIGNALS:
    void changed();
};

// The one place where features plug their views into the shell: the fixed entries, the four lists
// of content entries with their views, the player bar, and a few slots of the side panel. Whatever
// is not registered falls back to a placeholder page or to nothing. Lives in the ServiceRegistry.
class ShellPages {
public:
    using ViewFactory = std::function<QWidget*()>;
    using IdViewFactory = std::function<QWidget*(const QString& pageId)>;
    using IconFactory = std::function<QWidget*(const QString& pageId, bool selected)>;

    // A list of content entries: where the ids come from and how an entry is drawn. Unset
    // views fall back to the entry's id as title and a placeholder page.
    struct Group {
        MasterSource source;
        IdViewFactory title;
        IdViewFactory subtitle;
        IdViewFactory page;
        IconFactory icon;
    };

    // The registry's instance; the shell registers it with the features' views.
    static ShellPages& in(ServiceRegistry& services);
    // The same, or null before the shell registered it.
    static ShellPages* find(ServiceRegistry& services);

    // Adds a fixed entry, or replaces the one with its id.
    void addFixedPage(SidePanelPage page);
    bool hasFixedPage(const QString& pageId) const { return fixedPage(pageId) != nullptr; }
    // The entry with the id, or null.
    const SidePanelPage* fixedPage(const QString& pageId) const;
    // The fixed entries in their order.
    const QList<SidePanelPage>& fixedPages() const { return fixed_; }

    Group playlists;
    Group podcasts;
    Group albums;
    Group stations;

    // The bottom player bar and the full-window player; none while unset.
    ViewFactory bottomPlayer;
    ViewFactory fullWindowPlayer;
    // The side panel's header action (recent downloads) and its settings entry.
    ViewFactory headerAction;
    ViewFactory settingsTile;
    // Whether the library is loading, for the library's side-panel icon.
    MasterSource libraryLoading;
    std::shared_ptr<MasterPlayAnywhere> playAnywhere;
    // Runs on each new shell's first frame: the common handlers and first-frame commands.
    std::function<void(QWidget* shell)> firstFrame;
    // Builds the window's views again with the services and managers kept (a new icon set).
    std::function<void()> restartApp;
    // Leaves the full-window player (a settings button does it before it opens the page).
    std::function<void()> leaveFullWindowMode;
    // Sets the settings page's section index to 0 (the back button does it first).
    std::function<void()> resetSettingsScrollIndex;
    // Whether a shell frames the pages now; a page header offers the sidebar button only then.
    std::function<bool()> insideShell;
    // The shell's button that opens the side panel as a drawer.
    std::function<QWidget*(QWidget* parent)> sidebarButton;

private:
    QList<SidePanelPage> fixed_;
};
