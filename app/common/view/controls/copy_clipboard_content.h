#pragma once

#include <QWidget>

#include <functional>

// The body of the toast that confirms a copy: puts the text on the clipboard when first
// shown and says "Copied to clipboard:" with the text in bold. With `showActions`, the view
// that `actionsFactory` builds for the text (the stream-provider links) follows it.
class CopyClipboardContent : public QWidget {
    Q_OBJECT
public:
    using ActionsFactory = std::function<QWidget*(const QString& text, QWidget* parent)>;

    CopyClipboardContent(const QString& text, bool showActions = false,
                         ActionsFactory actionsFactory = {}, QWidget* parent = nullptr);

    // Who builds the actions when none is given; the links' owner registers it.
    static void setDefaultActionsFactory(ActionsFactory factory);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString text_;
    bool copied_ = false;
};
