#pragma once

#include <QList>
#include <QWidget>

// Four pictures in two rows of two equal cells: first and second above, third and fourth below.
class FourImagesGrid : public QWidget {
    Q_OBJECT
public:
    explicit FourImagesGrid(QList<QWidget*> images, QWidget* parent = nullptr);
    const QList<QWidget*>& images() const { return images_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> images_;
};
