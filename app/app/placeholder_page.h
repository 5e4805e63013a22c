#pragma once

#include <QWidget>

class StateScope;

// What the shell shows for a main page whose feature has not registered its page yet: the
// page's title and nothing that pretends to work.
class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    PlaceholderPage(StateScope& scope, const QString& title, QWidget* parent = nullptr);
    const QString& title() const { return title_; }

private:
    QString title_;
};
