#pragma once

#include "common/data/audio.h"
#include "common/view/cards/centred_wrap_row.h"

#include <QList>
#include <QStringList>

#include <functional>

// The genres of a page's titles as a centred, wrapping row of tappable names separated by
// " · "; a tap opens the genre's page.
class GenreBar : public CentredWrapRow {
    Q_OBJECT
public:
    // `onGenreTap` opens a genre's page (the library's genre page through the routing manager).
    GenreBar(const QList<Audio>& audios, std::function<void(const QString&)> onGenreTap,
             QWidget* parent = nullptr);

    // The genres in order of first appearance: trimmed, empty ones skipped, each once.
    static QStringList genresOf(const QList<Audio>& audios);
    const QStringList& genres() const { return genres_; }
    // The texts in order, separators included (one where the row breaks is hidden).
    QStringList shownTexts() const;

private:
    static QList<QWidget*> itemsFor(const QStringList& genres,
                                    std::function<void(const QString&)> onGenreTap);

    QStringList genres_;
};
