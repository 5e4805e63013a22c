#pragma once

#include <QLineEdit>
#include <QPointer>

#include <qcoro/qcorotask.h>

class QLabel;
class StateScope;

// A field for a key, secret or token: masked, kept from input-method learning and never shown
// in the clear, neither in a tooltip nor by a reveal control.
class CredentialField : public QLineEdit {
    Q_OBJECT
public:
    CredentialField(const QString& label, const QString& text, QWidget* parent = nullptr);

    // A message under a form, in the error colour, hidden until there is something to say.
    static QLabel* errorLabel(QWidget* parent);
    // Stores `text` under the setting `key` (secrets go to the secure store). A refusal is
    // shown in `error`, made from the failure's kind so no typed value appears in it; a stored
    // value hides it. True when stored.
    static QCoro::Task<bool> store(StateScope& scope, QString key, QString text,
                                   QPointer<QLabel> error);
};
