#pragma once

#include <QToolButton>

// Goes back one page: first the settings page's section index is reset, then the route is
// popped. Round in the desktop look.
class NavBackButton : public QToolButton {
    Q_OBJECT
public:
    explicit NavBackButton(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyLook();
};
