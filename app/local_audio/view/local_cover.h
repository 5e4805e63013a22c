#pragma once

#include "local_audio/manager/local_cover_manager.h"
#include "platform/state/watch.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

// The cover of a library album in a square of `dimension`: the picture decoded at the size
// drawn, or the fall-back while there is none, while it loads and when it failed. A change
// between these cross-fades in 200 ms.
class LocalCover : public QWidget {
    Q_OBJECT
public:
    enum class Content { image, fallback, loading, error };
    using FallbackPainter = std::function<void(QPainter&, const QRectF&)>;

    // `fill` stretches the picture into the square; otherwise it covers it, cut at the sides.
    LocalCover(StateScope& scope, qint64 albumId, FallbackPainter fallback, double dimension,
               bool fill = false, double cornerRadius = 0, QWidget* parent = nullptr);
    ~LocalCover() override;

    Content content() const { return content_; }
    // The side in device pixels at which the picture is decoded.
    int decodeSize() const;
    const QImage& image() const { return image_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void contentChanged(LocalCover::Content content);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onState();
    void setContent(Content content, QImage image);
    QPixmap renderLayer() const;
    void paintLayer(QPainter& painter, const QRectF& box) const;

    qint64 albumId_;
    FallbackPainter fallback_;
    double dimension_;
    bool fill_;
    double radius_;
    Watch<LocalCoverManager> cover_;
    Content content_ = Content::loading;
    QImage image_;
    QPixmap previous_;
    QVariantAnimation* fade_ = nullptr;
    std::uint64_t decodeRun_ = 0;
};
