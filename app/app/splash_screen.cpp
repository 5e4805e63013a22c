/*
 * Lays out the start-up window: the title bar on top, and below it either the given body or the
 * logo with a progress indicator, centred in a scroll area.
 */
#include "app/splash_screen.h"

#include "app/window_title_bar.h"
#include "common/view/controls/progress.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SplashScreen::SplashScreen(QWidget* body, QWidget* parent) : QWidget(parent), body_(body) {
    setObjectName(u"splashScreen"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new WindowTitleBar(this));
    // A given body takes all the space below the title bar, and the logo and progress are not
    // built.
    if (body_) {
        body_->setParent(this);
        layout->addWidget(body_, 1);
        return;
    }
    // Scrolling keeps the fixed-size logo reachable in a window smaller than it.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setAlignment(Qt::AlignCenter);
    auto* image = new QLabel(content);
    image->setObjectName(u"splashLogo"_s);
    image->setPixmap(logo(logoSize, devicePixelRatioF()));
    image->setFixedSize(logoSize, logoSize);
    column->addWidget(image, 0, Qt::AlignCenter);
    auto* progress = new Progress(content);
    progress->setObjectName(u"splashProgress"_s);
    progress->setAdaptive(true);
    column->addSpacing(20);
    column->addWidget(progress, 0, Qt::AlignCenter);
    column->addSpacing(20);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
}

QPixmap SplashScreen::logo(int logicalSize, qreal devicePixelRatio) {
    // The pixmap is sized in device pixels: 250 at a ratio of 2 gives 500 by 500. With the ratio
    // set before painting starts, the painter still works in logical units, so the icon is drawn
    // into 250 by 250.
    QPixmap pixmap(QSize(logicalSize, logicalSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap's content is undefined, so it is cleared before the icon is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // The application's icon, the one the desktop shows for the program.
    QSvgRenderer icon(QString::fromLatin1(iconResource));
    icon.render(&p, QRectF(0, 0, logicalSize, logicalSize));
    return pixmap;
}
