/*
 * Lays out a window's top bar: a leading control, the title, the actions and the window buttons.
 * refresh() is the centre: it reads the shell, routing and master panel state, picks the leading
 * control and rebuilds the row. Construction, a new foreground colour, showing the bar and a
 * window resize that flips the master panel all lead there. The bar also stands in for a title
 * bar, moving the window on a press and toggling maximized on a double click.
 */
#include "common/view/frame/header_bar.h"

#include "common/view/widget_x.h"

#include "common/navigation/routing_manager.h"
#include "common/navigation/shell_pages.h"
#include "common/view/build_context_x.h"
#include "common/view/controls/nav_back_button.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "platform/state/state_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {
// The icon name becomes the object name, by which refresh() finds the button again to give it an
// icon in the current colour.
QToolButton* windowButton(const QString& iconName, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setProperty("flat", true);
    b->setFixedSize(28, 28);
    b->setObjectName(iconName);
    return b;
}
}  // namespace

HeaderBar::HeaderBar(StateScope& scope, QWidget* title, QList<QWidget*> actions,
                     bool includeBackButton, bool includeSidebarButton, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      title_(title),
      includeBack_(includeBackButton),
      includeSidebar_(includeSidebarButton) {
    setFixedHeight(height);
    setAttribute(Qt::WA_StyledBackground, false);
    for (QWidget* a : actions) {
        a->setParent(this);
        actions_ << a;
    }
    if (title_) {
        title_->setParent(this);
        if (auto* label = qobject_cast<QLabel*>(title_.data()); label && !label->wordWrap()) {
            // A long title yields to the actions and ends with an ellipsis, instead of pushing
            // them aside or being cut off in the middle of a letter.
            label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
            // Resizes of the label reach elideTitle() through eventFilter(). A label with word
            // wrap is not watched and keeps its whole text.
            label->installEventFilter(this);
        }
    }
    // Must come before refresh(), which puts windowButtons_ in the row and searches it for the
    // three buttons.
    buildWindowButtons();
    refresh();
}

// The sidebar button wins over the back button. With both included, inside the shell and with a
// page to pop, a hidden master panel gives sidebarButton, a shown one backButton.
HeaderBar::LeadingControl HeaderBar::leadingControlFor(bool includeSidebarButton,
                                                       bool includeBackButton,
                                                       bool masterPanelShown, bool insideShell,
                                                       bool canPop) {
    if (includeSidebarButton && !masterPanelShown && insideShell)
        return LeadingControl::sidebarButton;
    if (includeBackButton && canPop) return LeadingControl::backButton;
    return LeadingControl::none;
}

// The leading control counts as the first action while it stands after the title; in its slot
// before the title it is left out.
QList<QWidget*> HeaderBar::actionWidgets() const {
    QList<QWidget*> out;
    if (leadingWidget_ && !leadingInSlot_) out << leadingWidget_;
    for (const auto& a : actions_)
        if (a) out << a;
    return out;
}

void HeaderBar::buildWindowButtons() {
    windowButtons_ = new QWidget(this);
    auto* lay = new QHBoxLayout(windowButtons_);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(6);
    auto* minimize = windowButton(u"minimize"_s, windowButtons_);
    auto* maximize = windowButton(u"maximize"_s, windowButtons_);
    auto* close = windowButton(u"close"_s, windowButtons_);
    connect(minimize, &QToolButton::clicked, this, [this] { window()->showMinimized(); });
    connect(maximize, &QToolButton::clicked, this, &HeaderBar::toggleMaximized);
    connect(close, &QToolButton::clicked, this, [this] { window()->close(); });
    lay->addWidget(minimize);
    lay->addWidget(maximize);
    lay->addWidget(close);
    windowButtons_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Only the top-level window's own bar carries the window buttons.
    windowButtons_->setVisible(false);
}

// Brings the bar in line with the current state. It can be called repeatedly: the leading widget
// is kept while its kind stays the same, but the row is built anew each time.
void HeaderBar::refresh() {
    const ShellPages* shell = ShellPages::find(scope_.services());
    const RoutingManager* routing = routingManagerIn(scope_);
    const bool panel = BuildContextX::showMasterPanel(this);
    const bool inShell = shell && shell->insideShell && shell->insideShell();
    const bool canPop = routing && routing->canPop();
    const LeadingControl wanted =
        leadingControlFor(includeSidebar_, includeBack_, panel, inShell, canPop);
    const bool inSlot = panel;
    // Also entered when there is no leading widget, so a sidebar button that could not be made
    // earlier is tried again.
    if (wanted != leading_ || !leadingWidget_) {
        delete leadingWidget_;
        leadingWidget_ = nullptr;
        // shell cannot be null here, as sidebarButton is chosen only when inShell is true. Its
        // factory may still be empty, which leaves the bar without a leading widget.
        if (wanted == LeadingControl::sidebarButton && shell->sidebarButton)
            leadingWidget_ = shell->sidebarButton(this);
        else if (wanted == LeadingControl::backButton)
            leadingWidget_ = new NavBackButton(scope_, this);
        leading_ = wanted;
    }
    // With the master panel shown the leading control goes before the title; without it, between
    // the title and the actions.
    leadingInSlot_ = inSlot;

    // Deleting the layout drops its spacings and stretches but not the widgets, which remain
    // children of the bar and are added again below.
    delete row_;
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(10, 0, 10, 0);
    row_->setSpacing(5);
    if (leadingWidget_ && leadingInSlot_) row_->addWidget(leadingWidget_);
    if (title_) {
        row_->addWidget(title_, 1);
        // A title of bounded width (the search field) leaves the rest of the bar empty,
        // instead of handing it to the window buttons.
        if (title_->maximumWidth() < QWIDGETSIZE_MAX) row_->addStretch(1);
    } else {
        row_->addStretch(1);
    }
    if (leadingWidget_ && !leadingInSlot_) {
        row_->addSpacing(10);
        row_->addWidget(leadingWidget_);
    }
    for (const auto& a : actions_)
        if (a) row_->addWidget(a);
    row_->addWidget(windowButtons_);
    if (leadingWidget_) leadingWidget_->show();
    // Icons of the window buttons follow the theme.
    const QColor fg = foreground_.isValid() ? foreground_ : ThemeController::current().iconColor;
    if (auto* b = windowButtons_->findChild<QToolButton*>(u"minimize"_s))
        b->setIcon(Iconz::icon(Iconz::verdel(0xF001), fg, 16));
    if (auto* b = windowButtons_->findChild<QToolButton*>(u"maximize"_s))
        b->setIcon(Iconz::icon(Iconz::verdel(window()->isMaximized() ? 0xF003 : 0xF002), fg, 16));
    // All three from the desktop set, as the window's own buttons, whatever the chosen set.
    if (auto* b = windowButtons_->findChild<QToolButton*>(u"close"_s))
        b->setIcon(Iconz::icon(Iconz::verdel(0xE0A3), fg, 16));
}

// An invalid colour goes back to the theme's icon colour. The icons are made in their colour, so
// they have to be set again, while a new background needs only a repaint.
void HeaderBar::setForegroundColor(const QColor& color) {
    foreground_ = color;
    refresh();
}

void HeaderBar::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void HeaderBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(),
               background_.isValid() ? background_ : ThemeController::current().scaffoldBackground);
}

void HeaderBar::showEvent(QShowEvent* event) {
    QWidget* w = window();
    // The bar may be shown in another window than before, so the event filter moves along with it
    // and resizes of the old window no longer count.
    if (w != watchedWindow_) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = w;
        if (w) w->installEventFilter(this);
    }
    // Only a frameless window gets these buttons, as others have the system's own.
    windowButtons_->setVisible(windowButtonsAllowed_ && w && w->isWindow() &&
                               w->windowFlags().testFlag(Qt::FramelessWindowHint));
    refresh();
    QWidget::showEvent(event);
}

bool HeaderBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == title_ && event->type() == QEvent::Resize) elideTitle();
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        const bool panel = BuildContextX::showMasterPanel(this);
        // A resize sends many events, so the row is rebuilt only when the master panel has
        // appeared or gone since the last refresh().
        if (panel != leadingInSlot_) refresh();
    }
    return QWidget::eventFilter(watched, event);
}

// Cuts the title to the label's width, measuring from fullTitle_ and not from the text on show, so
// a title cut in a narrow window comes back whole in a wider one. Rich text is left alone, since a
// cut could fall inside its tags.
void HeaderBar::elideTitle() {
    auto* label = qobject_cast<QLabel*>(title_.data());
    if (!label || label->textFormat() == Qt::RichText) return;
    // A text set from outside since the last cut is the new whole title.
    if (label->text() != shownTitle_) fullTitle_ = label->text();
    shownTitle_ =
        label->fontMetrics().elidedText(fullTitle_, Qt::ElideRight, label->contentsRect().width());
    label->setText(shownTitle_);
    // The tooltip carries the whole title only while the label shows a shortened one.
    label->setToolTip(shownTitle_ == fullTitle_ ? QString() : WidgetX::plainToolTip(fullTitle_));
}

void HeaderBar::mousePressEvent(QMouseEvent* event) {
    // The window system takes over the drag from here. There is no window handle until the native
    // window exists, hence the check.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    QWidget::mousePressEvent(event);
}

void HeaderBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) toggleMaximized();
    QWidget::mouseDoubleClickEvent(event);
}

// Shared by the maximize button and the double click, and decided by the window's state at that
// moment, so it also holds after the system has maximized the window.
void HeaderBar::toggleMaximized() {
    QWidget* w = window();
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
}
