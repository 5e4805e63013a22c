#pragma once

#include <QWidget>

class HeaderBar;
class PodcastsCollectionBody;
class StateScope;

// The podcast collection (page id "podcasts"): the header "Podcasts Collection" with a search
// button that opens the search on podcasts, over the collection's body.
class PodcastsPage : public QWidget {
    Q_OBJECT
public:
    explicit PodcastsPage(StateScope& scope, QWidget* parent = nullptr);

    PodcastsCollectionBody* body() const { return body_; }
    HeaderBar* header() const { return header_; }
    QString title() const;

private:
    HeaderBar* header_;
    PodcastsCollectionBody* body_;
};
