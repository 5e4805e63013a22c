#pragma once

#include <QString>
#include <QWidget>

class HtmlText;

// A page description from HTML: one centred line, 400 wide, inside a tappable area that opens
// the whole text in a dialog.
class AudioPageHeaderHtmlDescription : public QWidget {
    Q_OBJECT
public:
    AudioPageHeaderHtmlDescription(QString description, QString title, QWidget* parent = nullptr);
    HtmlText* line() const { return line_; }
    // The dialog's body: the whole description, justified, 400 wide with 20 around.
    QWidget* createDialogBody() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString description_, title_;
    HtmlText* line_;
};
