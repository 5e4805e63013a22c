#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// A circle of up to four pictures over a gradient in the colour of a name: none shows only
// the gradient, one the picture, two or three the first with the second cut diagonally over
// its bottom-left half, four or more a two-by-two grid of the first four.
class RoundImageContainer : public QWidget {
    Q_OBJECT
public:
    // Takes over `images`; those beyond what is shown are deleted.
    RoundImageContainer(QList<QWidget*> images, QString text, std::optional<QColor> color = {},
                        std::optional<double> dimension = {}, QWidget* parent = nullptr);

    // The colour the gradient starts from.
    QColor baseColor() const;
    // The pictures shown, in drawing order.
    QList<QWidget*> shownImages() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutImages();

    QString text_;
    std::optional<QColor> color_;
    QWidget* clip_ = nullptr;
    QList<QWidget*> shown_;
    QWidget* grid_ = nullptr;
};
