#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A label laid over a picture container: the text centred in a box of the full width.
class RoundImageContainerVignette : public QWidget {
    Q_OBJECT
public:
    RoundImageContainerVignette(QString text, QColor backgroundColor, QColor textColor,
                                QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QFont textFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor background_, textColor_;
};
