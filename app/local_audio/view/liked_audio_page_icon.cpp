/*
 * Chooses the picture once, from the selection given at construction; nothing here changes it
 * afterwards, so a new selection needs a new widget.
 */
#include "local_audio/view/liked_audio_page_icon.h"

#include "common/view/icons/iconz.h"
#include "common/view/images/side_bar_fall_back_image.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LikedAudioPageIcon::LikedAudioPageIcon(bool selected, QWidget* parent)
    : QWidget(parent), selected_(selected) {
    setObjectName(u"likedAudioPageIcon"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SideBarFallBackImage(selected ? Iconz::heartFilled() : Iconz::heart(), {},
                                               {}, {}, this));
}
