/*
 * Feeds keys, the mouse's back button and the back swipe into the shell. Key combinations become
 * QShortcut objects connected to ShellCommands, while a filter on the whole application looks at
 * events before their receivers do. That filter lets text fields claim their editing keys before
 * shortcuts are matched, and turns a back button press into one pop of the route. The child view
 * lives in the BackGesture, which is kept as large as this widget.
 */
#include "app/mouse_and_keyboard_command_wrapper.h"

#include "app/back_gesture.h"
#include "app/shell_commands.h"
#include "common/navigation/routing_manager.h"
#include "platform/state/state_scope.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>

MouseAndKeyboardCommandWrapper::MouseAndKeyboardCommandWrapper(QWidget* child, QWidget* parent)
    : MouseAndKeyboardCommandWrapper(child, StateScope::root(), parent) {}

MouseAndKeyboardCommandWrapper::MouseAndKeyboardCommandWrapper(QWidget* child, StateScope& scope,
                                                               QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      commands_(new ShellCommands(scope, this)),
      gesture_(new BackGesture(child, scope, this)) {
    bind();
    // Installed on the application because presses and keys go to nested widgets, not to this one.
    // It comes last, when the commands and the gesture exist.
    qApp->installEventFilter(this);
}

MouseAndKeyboardCommandWrapper::~MouseAndKeyboardCommandWrapper() {
    // The child widgets are deleted later, in the base class's destructor; their events must no
    // longer come through this filter.
    qApp->removeEventFilter(this);
}

void MouseAndKeyboardCommandWrapper::bind() {
    using Command = void (ShellCommands::*)();
    const auto add = [this](QKeyCombination keys, Command command) {
        auto* shortcut = new QShortcut(QKeySequence(keys), this);
        // The shortcut works wherever the focus is in the window, not just inside this widget.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, commands_, command);
    };
    // Enter is Return on the main keyboard and Enter on the keypad.
    const auto addEnter = [&add](Qt::KeyboardModifier modifier, Command command) {
        add(QKeyCombination(modifier, Qt::Key_Return), command);
        add(QKeyCombination(modifier, Qt::Key_Enter), command);
        // Qt marks keypad keys with KeypadModifier, and a shortcut matches its modifiers exactly.
        // Alt therefore needs three entries: Alt+Return, Alt+Enter and Alt+Keypad+Enter.
        add(QKeyCombination(modifier | Qt::KeypadModifier, Qt::Key_Enter), command);
    };
    add(QKeyCombination(Qt::MetaModifier, Qt::Key_F), &ShellCommands::search);
    add(QKeyCombination(Qt::ControlModifier, Qt::Key_F), &ShellCommands::search);
    add(QKeyCombination(Qt::MetaModifier, Qt::Key_Comma), &ShellCommands::settings);
    add(QKeyCombination(Qt::MetaModifier, Qt::Key_Backspace), &ShellCommands::back);
    add(QKeyCombination(Qt::AltModifier, Qt::Key_Backspace), &ShellCommands::back);
    addEnter(Qt::AltModifier, &ShellCommands::toggleFullWindow);
    addEnter(Qt::MetaModifier, &ShellCommands::toggleFullWindow);
    add(QKeyCombination(Qt::AltModifier, Qt::Key_Space), &ShellCommands::playPause);
    add(QKeyCombination(Qt::ControlModifier, Qt::Key_Space), &ShellCommands::playPause);
    add(QKeyCombination(Qt::AltModifier, Qt::Key_Right), &ShellCommands::playNext);
    add(QKeyCombination(Qt::AltModifier, Qt::Key_Left), &ShellCommands::playPrevious);
}

// A read-only field does not count, so Alt+Left still goes to the previous track while such a
// field has the focus.
bool MouseAndKeyboardCommandWrapper::isTextInput(const QWidget* widget) {
    if (!widget) return false;
    if (auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    if (qobject_cast<const QAbstractSpinBox*>(widget)) return true;
    if (auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    return false;
}

bool MouseAndKeyboardCommandWrapper::insideThisWindow(QObject* target) const {
    // The application filter also sees events sent to objects that are not widgets, such as the
    // QWindow; the cast turns those away. Widgets in dialogs and other windows fail the
    // comparison.
    auto* widget = qobject_cast<QWidget*>(target);
    return widget && widget->window() == window();
}

bool MouseAndKeyboardCommandWrapper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // A text field keeps the keys it edits with; claiming the override hands the
            // key to the field instead of a shortcut.
            auto* key = static_cast<QKeyEvent*>(event);
            const bool editingKey = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Left ||
                                    key->key() == Qt::Key_Right;
            // Modifiers are not looked at: Alt+Left in an editable field goes to the field, and
            // elsewhere it plays the previous track.
            if (editingKey && insideThisWindow(watched) &&
                isTextInput(qobject_cast<QWidget*>(watched)))
                event->accept();
            break;
        }
        case QEvent::MouseButtonPress: {
            // The mouse's back button alone steps back wherever it is pressed in the window.
            auto* mouse = static_cast<QMouseEvent*>(event);
            // buttons() holds all the buttons that are down, so a back press made while the left
            // button is held does not match.
            if (mouse->buttons() != Qt::BackButton || !insideThisWindow(watched)) break;
            // An ignored press travels up to the parents as copies, each through this
            // filter: one press is one step back.
            const BackPress press{mouse->timestamp(), mouse->globalPosition()};
            // A press on a label two parents deep can pass here three times with the same
            // timestamp and position; only the first pass pops.
            if (lastBackPress_ == press) break;
            lastBackPress_ = press;
            // The reset waits until the current delivery is over. Without it, a later separate
            // press with an equal timestamp and position would be taken for a copy.
            QTimer::singleShot(0, this, [this] { lastBackPress_.reset(); });
            scope_.read(routingManagerProvider).pop();
            break;
        }
        default:
            break;
    }
    // The base filter returns false, so the widgets still receive the events handled above.
    return QWidget::eventFilter(watched, event);
}

void MouseAndKeyboardCommandWrapper::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the gesture widget, so it would keep its old size without this.
    gesture_->setGeometry(rect());
}
