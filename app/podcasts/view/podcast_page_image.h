#pragma once

#include <QString>
#include <QWidget>

class ServiceRegistry;
class StateScope;

// The picture of a podcast page's header: the podcast glyph without an address; else the
// remote picture fitted to the height, with the glyph while it loads or when it fails if
// `fallBack` is set. Corners of radius 10; a tap shows it in a dialog.
class PodcastPageImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int size = 200;

    PodcastPageImage(StateScope& scope, std::optional<QString> imageUrl, bool fallBack,
                     QWidget* parent = nullptr);

    bool showsGlyphOnly() const { return glyphOnly_; }
    // The picture's view (rounded to `radius`), for the header and the dialog.
    static QWidget* picture(ServiceRegistry& services, const QString& url, bool fallBack,
                            double radius, int side);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ServiceRegistry& services_;
    std::optional<QString> url_;
    bool fallBack_;
    bool glyphOnly_ = false;
};
