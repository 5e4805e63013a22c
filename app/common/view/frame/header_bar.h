#pragma once

#include "common/view/palette_change_hook.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;
class StateScope;

// The bar over every page, 56 high, drawn as the window's title bar: leading control, title,
// actions and the window buttons; dragging it moves the window, a double click maximises.
class HeaderBar : public QWidget {
    Q_OBJECT
public:
    enum class LeadingControl { none, sidebarButton, backButton };
    static constexpr int height = 56;

    // The back button pops the scope's router; the sidebar button is the shell's.
    explicit HeaderBar(StateScope& scope, QWidget* title = nullptr, QList<QWidget*> actions = {},
                       bool includeBackButton = true, bool includeSidebarButton = true,
                       QWidget* parent = nullptr);

    void setForegroundColor(const QColor& color);
    void setBackgroundColor(const QColor& color);
    void setHeroTag(const QString& tag) { heroTag_ = tag; }
    // False: never the window buttons, even in a frameless window (the side panel's bar).
    void setWindowButtonsAllowed(bool allowed) { windowButtonsAllowed_ = allowed; }

    // Which leading control the bar shows.
    static LeadingControl leadingControlFor(bool includeSidebarButton, bool includeBackButton,
                                            bool masterPanelShown, bool insideShell, bool canPop);
    LeadingControl leadingControl() const { return leading_; }
    // Whether the leading control sits in the leading slot (side panel shown) or is the first
    // action (side panel hidden).
    bool leadingInSlot() const { return leadingInSlot_; }
    QWidget* leadingWidget() const { return leadingWidget_; }
    QList<QWidget*> actionWidgets() const;

    // Re-evaluates the leading control (window resized, route changed).
    void refresh();

    QSize sizeHint() const override { return {400, height}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void toggleMaximized();
    void buildWindowButtons();
    void elideTitle();

    StateScope& scope_;
    QPointer<QWidget> title_;
    QList<QPointer<QWidget>> actions_;
    bool includeBack_, includeSidebar_;
    QColor foreground_, background_;
    QString heroTag_;
    LeadingControl leading_ = LeadingControl::none;
    bool leadingInSlot_ = true;
    QPointer<QWidget> leadingWidget_;
    QHBoxLayout* row_ = nullptr;
    QWidget* windowButtons_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool windowButtonsAllowed_ = true;
    // A text title is cut with an ellipsis to the room left by the buttons.
    QString fullTitle_, shownTitle_;
    PaletteChangeHook paletteHook_{this, [this] {
                                       refresh();
                                       update();
                                   }};
};
