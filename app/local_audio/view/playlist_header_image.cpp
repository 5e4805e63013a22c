/*
 * Paints a fixed 200 by 200 picture whose base colour is worked out from the playlist's name on
 * each paint, while the icon takes the colour of the theme current at that moment.
 */
#include "local_audio/view/playlist_header_image.h"

#include "common/view/icons/iconz.h"
#include "common/view/images/fall_back_gradient.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"

PlaylistHeaderImage::PlaylistHeaderImage(QString playlist, QWidget* parent)
    : QWidget(parent), playlist_(std::move(playlist)) {
    setFixedSize(200, 200);
}

QColor PlaylistHeaderImage::baseColor() const {
    return getAlphabetColor(playlist_);
}

void PlaylistHeaderImage::paintEvent(QPaintEvent*) {
    paintFallBack(this, baseColor(), Iconz::playlist(), iconSize,
                  ThemeController::current().iconColor);
}
