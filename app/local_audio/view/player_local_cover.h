#pragma once

#include "platform/state/subscription.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class StateScope;

// An album cover from the library, filling its square (cover fit), decoded off the UI thread
// at the size it is drawn; the fall-back while there is none.
class PlayerLocalCover : public QWidget {
    Q_OBJECT
public:
    PlayerLocalCover(StateScope& scope, qint64 albumId, int size, QWidget* fallBack,
                     QWidget* parent = nullptr);

    bool hasPicture() const { return !image_.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void decode(QByteArray bytes);

    int size_;
    QPointer<QWidget> fallBack_;
    QImage image_;
    Subscription watch_;
};
