#pragma once

#include "common/data/audio.h"
#include "local_audio/manager/artist_grid_view_manager.h"
#include "local_audio/manager/find_titles_of_artist_manager.h"
#include "platform/state/watch.h"

#include <QWidget>

class QVBoxLayout;

// The page of one artist (page id: the artist's name): the round picture of the artist's
// albums, the artist's genres as links, and either the albums as a grid (the first choice) or
// the titles as a list.
class ArtistPage : public QWidget {
    Q_OBJECT
public:
    ArtistPage(StateScope& scope, QString artist, QWidget* parent = nullptr);

    bool showsGrid() const;
    QWidget* listOrGrid() const { return body_; }
    // The distinct, trimmed, non-empty genres of the titles, in first-seen order.
    static QStringList genresOf(const QList<Audio>& titles);

private:
    void rebuild();

    StateScope& scope_;
    QString artist_;
    Watch<FindTitlesOfArtistManager> titles_;
    Watch<ArtistGridViewManager> grid_;
    std::shared_ptr<void> albumsWatch_;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
};
