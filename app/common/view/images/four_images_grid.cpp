/*
 * Adopts the given widgets as children and places the first four again at each resize.
 */
#include "common/view/images/four_images_grid.h"

FourImagesGrid::FourImagesGrid(QList<QWidget*> images, QWidget* parent)
    : QWidget(parent), images_(std::move(images)) {
    for (QWidget* image : images_) image->setParent(this);
}

void FourImagesGrid::resizeEvent(QResizeEvent*) {
    const int w = width() / 2, h = height() / 2;
    for (int i = 0; i < images_.size() && i < 4; ++i) {
        const int col = i % 2, row = i / 2;
        // The second column and row take the remainder: a width of 201 splits into 100 and 101.
        images_[i]->setGeometry(col * w, row * h, col ? width() - w : w, row ? height() - h : h);
    }
}
