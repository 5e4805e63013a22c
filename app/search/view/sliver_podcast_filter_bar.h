#pragma once

#include "common/data/podcast_genre.h"

#include <QList>
#include <QWidget>

#include <optional>

class CommonControlPanel;
class QHBoxLayout;
class StateScope;

// Chips for the genres of the podcast directory, the chosen genre selected: a ring while they
// load, nothing when they failed. A chip asks for the charts of its genre, never a text search.
class SliverPodcastFilterBar : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, chips, nothing };

    explicit SliverPodcastFilterBar(StateScope& scope, QWidget* parent = nullptr);

    void setGenre(PodcastGenre genre);
    Shown shown() const { return shown_; }
    CommonControlPanel* panel() const { return panel_; }
    const QList<PodcastGenre>& genres() const { return genres_; }
    void choose(int index);

private:
    void rebuild();

    StateScope& scope_;
    QHBoxLayout* row_;
    QWidget* content_ = nullptr;
    CommonControlPanel* panel_ = nullptr;
    QList<PodcastGenre> genres_;
    std::optional<PodcastGenre> genre_;
    Shown shown_ = Shown::loading;
};
