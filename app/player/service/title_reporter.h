#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// What the player needs of the scrobbling service: report the title now playing.
// Reports nothing while the user has not enabled scrobbling. An empty artist or title sends
// nothing: it only ends the title reported before (nothing plays now, or a station does).
class TitleReporter {
public:
    virtual ~TitleReporter() = default;
    virtual QCoro::Task<void> exposeTitleOnline(QString artist, QString title) = 0;
};
