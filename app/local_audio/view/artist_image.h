#pragma once

#include <QWidget>

class LibraryCellSource;
class StateScope;

// The round picture of an artist: the covers of the artist's albums (up to four) in a circle
// of the card colour.
class ArtistImage : public QWidget {
    Q_OBJECT
public:
    ArtistImage(StateScope& scope, QString artist, double dimension, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString artist_;
    LibraryCellSource* source_;
};
