#pragma once

#include <QToolButton>

// Opens the drawer that holds the side panel; the page header shows it while the panel is hidden.
class SidebarButton : public QToolButton {
    Q_OBJECT
public:
    explicit SidebarButton(QWidget* parent = nullptr);
};
