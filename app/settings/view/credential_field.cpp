#include "settings/view/credential_field.h"

CredentialField::CredentialField(const QString& label, const QString& text, QWidget* parent)
    : QLineEdit(text, parent) {
    setEchoMode(QLineEdit::Password);
    setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase |
                        Qt::ImhHiddenText);
    setPlaceholderText(label);
    setAccessibleName(label);
    // Copying out of a masked field is blocked by Qt already; the menu would offer nothing else.
    setContextMenuPolicy(Qt::NoContextMenu);
}
