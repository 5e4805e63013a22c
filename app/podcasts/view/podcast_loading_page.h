#pragma once

#include <QString>
#include <QWidget>

class PodcastPageHeader;
class StateScope;

// A podcast page while its episodes load for the first time: a plain bar, the header titled
// "Loading podcast feed..." without image fall-backs, and a ring in place of the list.
class PodcastLoadingPage : public QWidget {
    Q_OBJECT
public:
    PodcastLoadingPage(StateScope& scope, const QString& feedUrl, QWidget* parent = nullptr);
    PodcastPageHeader* header() const { return header_; }

private:
    PodcastPageHeader* header_;
};
