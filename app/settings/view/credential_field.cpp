/*
 * Sets up a masked line edit for secrets and supplies what a form around it needs: a hidden error
 * label and a coroutine that stores a value and reports the outcome in such a label.
 */
#include "settings/view/credential_field.h"

#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "extensions/object_x.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"

#include <QLabel>

using namespace Qt::StringLiterals;

CredentialField::CredentialField(const QString& label, const QString& text, QWidget* parent)
    : QLineEdit(text, parent) {
    setEchoMode(QLineEdit::Password);
    setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                        Qt::ImhHiddenText);
    setPlaceholderText(label);
    // The placeholder disappears once there is text; the accessible name keeps the field
    // identifiable.
    setAccessibleName(label);
    // Copying out of a masked field is blocked by Qt already; the menu would offer nothing else.
    setContextMenuPolicy(Qt::NoContextMenu);
}

QLabel* CredentialField::errorLabel(QWidget* parent) {
    auto* label = WidgetX::plainLabel({}, parent);
    label->setObjectName(u"fieldError"_s);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ThemeController::current().colorScheme.error);
    label->setPalette(palette);
    label->hide();
    return label;
}

// The strings are taken by value so that they live in the coroutine frame across the suspension.
// `error` is a QPointer because the form may be destroyed meanwhile; the result is then still
// returned, just not shown.
QCoro::Task<bool> CredentialField::store(StateScope& scope, QString key, QString text,
                                         QPointer<QLabel> error) {
    std::exception_ptr failure;
    try {
        // The scope is used only before the first suspension.
        auto storing = scope.read(settingsStringManagerProvider(key)).set(std::move(text));
        co_await std::move(storing);
    } catch (...) {
        // Only kept here, so that success and failure share the label update below.
        failure = std::current_exception();
    }
    if (error) {
        error->setText(failure ? ObjectX::localizedErrorMessage(failure) : QString());
        error->setVisible(bool(failure));
    }
    co_return !failure;
}
