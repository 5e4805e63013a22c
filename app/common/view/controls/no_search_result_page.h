#pragma once

#include <QWidget>

// The body shown for an empty result: a centred message (by default "Nothing found") with an
// optional view below it, at most 500 wide.
class NoSearchResultPage : public QWidget {
    Q_OBJECT
public:
    explicit NoSearchResultPage(const QString& message = {}, QWidget* child = nullptr,
                                QWidget* parent = nullptr);
    // A custom view in place of the message text.
    NoSearchResultPage(QWidget* message, QWidget* child, QWidget* parent = nullptr);

    QString messageText() const;

private:
    void build(QWidget* message, QWidget* child);
    QString text_;
};
