#pragma once

#include <QLineEdit>

// A field for a key, secret or token: masked, kept from input-method learning and never shown
// in the clear, neither in a tooltip nor by a reveal control.
class CredentialField : public QLineEdit {
    Q_OBJECT
public:
    CredentialField(const QString& label, const QString& text, QWidget* parent = nullptr);
};
