#pragma once

#include "common/view/images/safe_network_image.h"
#include "platform/state/watch.h"
#include "radio/manager/station_image_manager.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QPainter;
class ServiceRegistry;
class StateScope;

// A starred station's picture by uuid: a square of the given side in the card colour with
// corners of radius 6; its stored image when there is one, else a star (filled when
// selected) on the colour of the uuid.
class StationPageIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr double cornerRadius = 6;

    StationPageIcon(StateScope& scope, QString uuid, bool selected, int size,
                    QWidget* parent = nullptr);

    // The picture's address, or none while loading, on error and without one.
    std::optional<QString> imageUrl() const;
    SafeNetworkImage* networkImage() const { return image_; }
    QSize sizeHint() const override { return {size_, size_}; }

    // The fall-back of a station, painted into `box`.
    static void paintFallBack(QPainter& painter, const QRectF& box, const QString& uuid,
                              bool selected, qreal dpr = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ServiceRegistry& services_;
    QString uuid_;
    bool selected_;
    int size_;
    Watch<StationImageManager> urlWatch_;
    std::optional<QString> shownUrl_;
    QPointer<SafeNetworkImage> image_;
};
