#include "app/splash_screen.h"

#include "app/window_title_bar.h"
#include "common/view/controls/progress.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

SplashScreen::SplashScreen(QWidget* body, QWidget* parent) : QWidget(parent), body_(body) {
    setObjectName(u"splashScreen"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new WindowTitleBar(this));
    if (body_) {
        body_->setParent(this);
        layout->addWidget(body_, 1);
        return;
    }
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
    QPixmap pixmap(QSize(logicalSize, logicalSize) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, logicalSize, logicalSize);
    QPainterPath rounded;
    rounded.addRoundedRect(r.adjusted(8, 8, -8, -8), logicalSize * 0.22, logicalSize * 0.22);
    p.fillPath(rounded, QColor(0xFFED3C63));
    // A crescent moon over a wave: the application's mark.
    const qreal c = logicalSize / 2.0;
    QPainterPath moon;
    moon.addEllipse(QPointF(c, c * 0.85), c * 0.42, c * 0.42);
    QPainterPath bite;
    bite.addEllipse(QPointF(c * 1.22, c * 0.7), c * 0.36, c * 0.36);
    p.fillPath(moon.subtracted(bite), Qt::white);
    QPen pen(Qt::white, logicalSize * 0.035, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    QPainterPath wave;
    wave.moveTo(c * 0.45, c * 1.5);
    wave.cubicTo(c * 0.75, c * 1.3, c * 1.0, c * 1.7, c * 1.25, c * 1.5);
    wave.cubicTo(c * 1.4, c * 1.38, c * 1.5, c * 1.45, c * 1.55, c * 1.5);
    p.drawPath(wave);
    return pixmap;
}
