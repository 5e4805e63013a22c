#pragma once

#include <QPointer>
#include <QWidget>

class StateScope;
class AppRouter;
class MasterPanel;
class QFrame;
class QVBoxLayout;

// The window frame around the routed page: the side panel and a divider beside the page
// when the window is wider than 720, else the panel in a drawer that slides in from the
// trailing edge; the full-window player over both while full-window mode is on; the player
// bar along the bottom. A back request to the route that holds the frame is refused in
// full-window mode, which it leaves instead.
class MasterDetailShell : public QWidget {
    Q_OBJECT

public:
    static constexpr int drawerWidth = 250;

    MasterDetailShell(StateScope& scope, AppRouter& router, QWidget* page,
                      QWidget* parent = nullptr);
    ~MasterDetailShell() override;

    // The shell's frame while one exists (the key through which views reach the drawer).
    static MasterDetailShell* current();

    void openEndDrawer();
    void closeEndDrawer();
    bool isEndDrawerOpen() const;

    bool showsMasterPanel() const;
    MasterPanel* masterPanel() const { return panel_; }
    // The panel in the drawer, or null while the drawer was never opened.
    MasterPanel* drawerPanel() const;
    QWidget* drawer() const { return drawer_; }
    QWidget* page() const { return page_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void setFullWindow(bool on);

    QWidget* page_;
    QWidget* row_;
    MasterPanel* panel_;
    QFrame* divider_;
    QWidget* drawer_;
    QWidget* scrim_;
    QPointer<QWidget> fullWindowPlayer_;
    QWidget* bottomBar_ = nullptr;
    bool guarded_ = false;
    bool firstFrameDone_ = false;
    StateScope& scope_;
};

// The shell's frame, or null (views use it to open and close the drawer).
inline MasterDetailShell* masterScaffold() {
    return MasterDetailShell::current();
}
