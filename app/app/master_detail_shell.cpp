/*
 * Arranges the window around the routed page and keeps the overlays stacked and sized. The
 * constructor puts panel, divider and page in a row above the optional player bar, while drawer,
 * scrim and full-window player lie outside the layouts and are placed by layOut. Resizes, shows
 * and mode changes all end in layOut, so visibility and geometry are decided in one place. The
 * first show also runs the first-frame hook, and showing registers the guard that turns a back
 * request into leaving full-window mode.
 */
#include "app/master_detail_shell.h"

#include "app/master_panel.h"
#include "common/navigation/shell_pages.h"
#include "common/view/build_context_x.h"
#include "common/view/icons/iconz.h"
#include "platform/router/navigator_view.h"
#include "platform/state/state_scope.h"
#include "player/manager/full_window_mode_manager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The shell built last. A QPointer turns null by itself when that shell is destroyed, and the end
// of an older shell leaves it alone.
QPointer<MasterDetailShell> currentShell;

// Dims the page behind the open drawer; a click on it closes the drawer.
class Scrim : public QWidget {
public:
    explicit Scrim(MasterDetailShell* shell) : QWidget(shell), shell_(shell) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 80));
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Accepting ends the press here, so it does not travel on to the shell.
        event->accept();
        shell_->closeEndDrawer();
    }

private:
    MasterDetailShell* shell_;
};

}  // namespace

// Row, panel and divider start without a parent and get one when the layouts below take them in.
// Drawer and scrim are direct children of the shell, in no layout, so they can cover the row.
MasterDetailShell::MasterDetailShell(StateScope& scope, AppRouter&, QWidget* page, QWidget* parent)
    : QWidget(parent),
      page_(page),
      row_(new QWidget),
      panel_(new MasterPanel(scope)),
      divider_(new QFrame),
      drawer_(new QWidget(this)),
      scrim_(new Scrim(this)),
      scope_(scope) {
    setObjectName(u"masterDetailShell"_s);
    currentShell = this;
    // A tapped entry closes the drawer before its page opens.
    connect(panel_, &MasterPanel::entryTapped, this, &MasterDetailShell::closeEndDrawer);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout(row_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    divider_->setFrameShape(QFrame::VLine);
    divider_->setFixedWidth(1);
    row->addWidget(panel_);
    row->addWidget(divider_);
    row->addWidget(page_, 1);
    column->addWidget(row_, 1);
    ShellPages& pages = ShellPages::in(scope.services());
    // The player bar is optional: without a factory the row takes the whole height and bottomBar_
    // stays null.
    if (pages.bottomPlayer) {
        bottomBar_ = pages.bottomPlayer();
        column->addWidget(bottomBar_);
    }

    drawer_->setObjectName(u"masterDrawer"_s);
    drawer_->setAutoFillBackground(true);
    drawer_->setFixedWidth(drawerWidth);
    drawer_->hide();
    scrim_->hide();

    // The full-window player covers the row, which grows when the bar hides (a video).
    row_->installEventFilter(this);
    scope_.watch(fullWindowModeManagerProvider, this, [this](bool on) { setFullWindow(on); });
    // The watcher above handles later changes; this call applies the mode already set when the
    // shell is built.
    setFullWindow(scope_.read(fullWindowModeManagerProvider).state());
    layOut();
}

MasterDetailShell::~MasterDetailShell() = default;

MasterDetailShell* MasterDetailShell::current() {
    return currentShell;
}

bool MasterDetailShell::showsMasterPanel() const {
    return BuildContextX::showMasterPanel(const_cast<MasterDetailShell*>(this));
}

MasterPanel* MasterDetailShell::drawerPanel() const {
    return drawer_->findChild<MasterPanel*>();
}

void MasterDetailShell::openEndDrawer() {
    // The drawer's contents are built at the first opening and kept, so an existing panel means
    // there is nothing to build or connect again.
    if (!drawerPanel()) {
        auto* layout = new QVBoxLayout(drawer_);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* panel = new MasterPanel(scope_);
        connect(panel, &MasterPanel::entryTapped, this, &MasterDetailShell::closeEndDrawer);
        layout->addWidget(panel);
        auto* close = new QToolButton(drawer_);
        close->setObjectName(u"drawerCloseButton"_s);
        close->setIcon(Iconz::icon(Iconz::close()));
        // The style must be applied before the size is taken, because the width also becomes the
        // title's indent below.
        close->ensurePolished();
        close->adjustSize();
        close->move(5, 5);
        // The button sits where the panel's title starts: move the title clear of it.
        if (auto* title = panel->title()) title->setIndent(close->width());
        connect(close, &QToolButton::clicked, this, &MasterDetailShell::closeEndDrawer);
    }
    // This comes before the raising below, since layOut raises the full-window player. Scrim,
    // drawer and close button then go up in that order, each above the one before.
    layOut();
    scrim_->show();
    scrim_->raise();
    drawer_->show();
    drawer_->raise();
    if (auto* close = drawer_->findChild<QToolButton*>(u"drawerCloseButton"_s)) close->raise();
}

void MasterDetailShell::closeEndDrawer() {
    drawer_->hide();
    scrim_->hide();
}

bool MasterDetailShell::isEndDrawerOpen() const {
    return drawer_->isVisible();
}

void MasterDetailShell::setFullWindow(bool on) {
    ShellPages& pages = ShellPages::in(scope_.services());
    // A repeated switch to on keeps the player already there; without a factory the mode shows no
    // cover.
    if (on && !fullWindowPlayer_ && pages.fullWindowPlayer) {
        fullWindowPlayer_ = pages.fullWindowPlayer();
        // Setting a parent hides a widget, so the player appears only when layOut shows it.
        fullWindowPlayer_->setParent(this);
    }
    // Deletion waits for the event loop, so a handler of the player still running can finish. The
    // pointer is cleared at once, as otherwise layOut would show the leaving player again.
    if (!on && fullWindowPlayer_) fullWindowPlayer_->deleteLater();
    if (!on) fullWindowPlayer_ = nullptr;
    layOut();
}

void MasterDetailShell::layOut() {
    const bool panel = showsMasterPanel();
    panel_->setVisible(panel);
    divider_->setVisible(panel);
    // Measured from the right edge: in a window 700 wide the drawer starts at 700 - 250 = 450 and
    // ends at 700.
    drawer_->setGeometry(width() - drawerWidth, 0, drawerWidth, height());
    scrim_->setGeometry(rect());
    if (fullWindowPlayer_) {
        fullWindowPlayer_->setGeometry(row_->geometry());
        fullWindowPlayer_->show();
        fullWindowPlayer_->raise();
    }
}

bool MasterDetailShell::eventFilter(QObject* watched, QEvent* event) {
    // The row can change size while the shell does not, as when the player bar hides, and then no
    // resizeEvent calls layOut. The event is only observed here and still reaches the row.
    if (watched == row_ && fullWindowPlayer_ &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fullWindowPlayer_->setGeometry(row_->geometry());
    return QWidget::eventFilter(watched, event);
}

void MasterDetailShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void MasterDetailShell::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    layOut();
    // The flag is set before the hook runs, so showing the window again, even from within the
    // hook, does not repeat it.
    if (!firstFrameDone_) {
        firstFrameDone_ = true;
        if (auto firstFrame = ShellPages::in(scope_.services()).firstFrame) firstFrame(this);
    }
    // An attempt that returns false leaves the flag unset, so the next show tries again.
    if (guarded_) return;
    // Placed by the router's view by now: guard the route that holds the frame.
    guarded_ = NavigatorView::addPopGuard(this, [this] {
        auto& fullWindow = scope_.read(fullWindowModeManagerProvider);
        // True lets the back request through; false refuses it after full-window mode has been
        // left.
        if (!fullWindow.state()) return true;
        fullWindow.setFullWindowMode(false);
        return false;
    });
}
