#pragma once

#include "local_audio/manager/album_ids_of_genre_manager.h"
#include "platform/state/watch.h"

#include <QWidget>

class QVBoxLayout;

// The page of one genre (page id: the genre's name): the albums of the genre as a grid, and
// in the header a button that searches radio stations of the genre.
class GenrePage : public QWidget {
    Q_OBJECT
public:
    GenrePage(StateScope& scope, QString genre, QWidget* parent = nullptr);
    QWidget* albums() const { return albums_; }

private:
    void rebuild();

    StateScope& scope_;
    QString genre_;
    Watch<AlbumIDsOfGenreManager> ids_;
    QVBoxLayout* column_;
    QWidget* albums_ = nullptr;
    QWidget* padding_ = nullptr;
};
