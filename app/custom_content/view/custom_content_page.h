#pragma once

#include <QWidget>

#include <vector>

class CustomPlaylistsSection;
class CustomPodcastSection;
class CustomStationSection;
class QToolButton;
class StateScope;

// "Add custom content": a playlist, a station or a podcast the directories do not offer.
// Three sections that start closed; opening one closes the others.
class CustomContentPage : public QWidget {
    Q_OBJECT

public:
    explicit CustomContentPage(StateScope& scope, QWidget* parent = nullptr);

    QToolButton* header(int index) const { return sections_.at(index).header; }
    bool isOpen(int index) const;
    CustomPlaylistsSection* playlists() const { return playlists_; }
    CustomStationSection* station() const { return station_; }
    CustomPodcastSection* podcast() const { return podcast_; }

private:
    struct Section {
        QToolButton* header;
        QWidget* body;
    };
    void addSection(const QString& title, QWidget* body);
    void open(int index, bool on);

    std::vector<Section> sections_;
    CustomPlaylistsSection* playlists_;
    CustomStationSection* station_;
    CustomPodcastSection* podcast_;
};
