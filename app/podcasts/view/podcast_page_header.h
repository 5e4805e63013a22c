#pragma once

#include "platform/state/watch.h"
#include "podcasts/manager/podcast_genre_manager.h"
#include "podcasts/manager/podcast_short_info_manager.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include <qcoro/qcorotask.h>

class AudioPageHeader;
class StateScope;

// The head of a podcast page (loaded, loading and error forms): image, title, the line
// "{genre or Podcast} · {artist}" and the description. The artist and the genre open a
// search for themselves.
class PodcastPageHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr auto genreTapDelay = std::chrono::milliseconds(100);

    PodcastPageHeader(StateScope& scope, QString feedUrl, std::optional<QString> title,
                      bool showFallBack, QWidget* parent = nullptr);

    AudioPageHeader* header() const { return header_; }
    // The genre line's label: the stored genre, else "Podcast".
    QString genreLabel() const;

    // Searches podcasts of the tapped genre when the active directory knows it (by its label,
    // id or name, ignoring case), else the text; opens the search page 100 ms later if
    // `page` still exists.
    static QCoro::Task<void> onGenreTap(StateScope& scope, QPointer<QWidget> page, QString text);
    // Searches podcasts for the text and opens the search page.
    static void onArtistTap(StateScope& scope, const QString& artist);

private:
    void rebuild();

    StateScope& scope_;
    QString feedUrl_;
    std::optional<QString> title_;
    bool showFallBack_;
    Watch<PodcastShortInfoManager> info_;
    Watch<PodcastGenreManager> genre_;
    AudioPageHeader* header_ = nullptr;
};
