#pragma once

#include <QWidget>

#include <exception>

class QPushButton;
class StateScope;

// What the library page shows, lasting, when the library could not be loaded: a database
// file that cannot be read (where it is, that it was left alone, and a button that sets it
// aside for an empty library), a music folder that cannot be read (with the settings
// button to choose another), or any other failure's message.
class LibraryLoadError : public QWidget {
    Q_OBJECT
public:
    LibraryLoadError(StateScope& scope, const std::exception_ptr& error, QWidget* parent = nullptr);

    // The sentences shown, joined by new lines.
    QString text() const { return text_; }
    // The button offered, or null.
    QPushButton* button() const { return button_; }

private:
    void setAside();

    StateScope& scope_;
    QString text_;
    QPushButton* button_ = nullptr;
};
