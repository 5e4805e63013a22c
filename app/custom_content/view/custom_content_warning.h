#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;
class StateScope;

// A warning about stations that the user should rather find in the radio search, with a
// search button in the warning colour that goes there.
class CustomContentWarning : public QFrame {
    Q_OBJECT

public:
    CustomContentWarning(const QString& text, std::function<void()> onSearch,
                         QWidget* parent = nullptr);

    QLabel* text() const { return text_; }
    QPushButton* searchButton() const { return search_; }

    // Switches the search to radio and opens the search page; without a router in the scope
    // (a section shown on its own) only the search changes.
    static void searchStations(StateScope& scope);

private:
    QLabel* text_;
    QPushButton* search_;
};
