#pragma once

#include <QString>
#include <QWidget>

// The header picture of a playlist page: the fall-back gradient in the colour of the
// playlist's name with the playlist icon at 65.
class PlaylistHeaderImage : public QWidget {
    Q_OBJECT
public:
    static constexpr int iconSize = 65;

    explicit PlaylistHeaderImage(QString playlist, QWidget* parent = nullptr);
    QColor baseColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString playlist_;
};
