/*
 * Fixes the height at 10 and leaves the width free.
 */
#include "common/view/frame/sliver_app_bar_bottom_space.h"

SliverAppBarBottomSpace::SliverAppBarBottomSpace(QWidget* parent) : QWidget(parent) {
    setFixedHeight(10);
}
