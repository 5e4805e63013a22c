#pragma once

#include <QWidget>

class AppRouter;

// The window frame around the routed page.
class MasterDetailShell : public QWidget {
    Q_OBJECT
public:
    MasterDetailShell(AppRouter& router, QWidget* page, QWidget* parent = nullptr);
};
