#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

class BackGesture;
class ShellCommands;
class StateScope;

// Wraps the whole application view: the keyboard shortcuts and their commands, the mouse's
// back button anywhere in the window, and the back swipe around the page.
//
//   Meta+F, Control+F          search          Meta+Comma                 settings
//   Meta+Backspace, Alt+Backspace  back        Alt+Enter, Meta+Enter      full-window player
//   Alt+Space, Control+Space   play or pause   Alt+Right / Alt+Left       next / previous
//
// Meta is the Super key here. A combination matches exactly: extra modifiers do not. While
// a text field has the focus, the keys it edits with (Backspace, Left and Right with any
// modifier) are left to it.
class MouseAndKeyboardCommandWrapper : public QWidget {
    Q_OBJECT

public:
    // Without a scope, the root scope.
    explicit MouseAndKeyboardCommandWrapper(QWidget* child, QWidget* parent = nullptr);
    MouseAndKeyboardCommandWrapper(QWidget* child, StateScope& scope, QWidget* parent = nullptr);
    ~MouseAndKeyboardCommandWrapper() override;

    ShellCommands& commands() const { return *commands_; }
    BackGesture* backGesture() const { return gesture_; }

    // Whether `widget` edits text, so it keeps its editing keys.
    static bool isTextInput(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void bind();
    bool insideThisWindow(QObject* target) const;

    StateScope& scope_;
    ShellCommands* commands_;
    BackGesture* gesture_;
    struct BackPress {
        quint64 timestamp;
        QPointF globalPosition;
        bool operator==(const BackPress&) const = default;
    };
    std::optional<BackPress> lastBackPress_;
};
