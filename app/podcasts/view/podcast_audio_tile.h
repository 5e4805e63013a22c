#pragma once

#include "common/data/audio.h"
#include "player/data/duration.h"
#include "podcasts/view/download_button.h"

#include <QRect>
#include <QString>

#include <optional>

// One episode row of an episode list, as its delegate paints it: the play button with its
// progress ring, the optional image, the title and the date and duration line; expanded, the
// description and the actions (download, share, insert into queue, reset, mark done). The
// list builds it from the row's episode and the state it watches; nothing here is kept
// between paints.
struct PodcastAudioTile {
    static constexpr int playButtonSize = 40;
    static constexpr int actionSize = 36;
    static constexpr int headerHeight = 60;  // with the 15 below the header row
    static constexpr int descriptionHeight = 100;
    static constexpr int actionRowHeight = 46;  // 5 above and below the buttons
    static constexpr int spacing = 10;          // between tiles
    static constexpr int expansionMs = 250;

    Audio episode;
    bool isCurrent = false;
    bool isPlaying = false;
    // Whether the tile is open, and how far its opening has come (0 to 1) while it animates.
    bool expanded = false;
    double expansion = 0;
    bool showImage = false;
    bool useVerdelTheme = false;
    std::optional<Duration> storedPosition;
    // The ring of the play button (0 to 1).
    double progress = 0;
    bool isToggling = false;
    DownloadButton::State download = DownloadButton::State::notDownloaded;
    double downloadRing = 0;

    // 34 with "useVerdelTheme", else 38.
    int imageSize() const { return useVerdelTheme ? 34 : 38; }
    QString title() const;
    // "{date}, Duration: {time | Unknown}".
    QString infoLine() const;
    // The height of a row open by `expansion` (0 to 1), with the space below it.
    static int rowHeight(double expansion);

    struct Areas {
        QRect header;
        QRect play;
        QRect image;  // empty without images
        QRect title;
        QRect info;
        QRect arrow;
        QRect body;  // the expanded area, clipped to what is open
        QRect description;
        QRect download;
        QRect share;
        QRect insert;
        QRect reset;
        QRect markDone;
        // The body with the free room after it, where the action row's clicks still land.
        QRect bodyReach;
    };
    // A right-to-left row is the mirror image: the play button on the right.
    static Areas layout(const QRect& rowRect, const PodcastAudioTile& tile,
                        Qt::LayoutDirection direction = Qt::LeftToRight);

    // The text after "Inserted to queue: ": "{podcast} - {title}", empty without a title.
    static QString insertToastText(const Audio& episode);
};
