/*
 * Turns the genres of a list of audios into tappable names with separators between them, and
 * leaves the wrapping to the base class. genresOf reduces the audios to distinct names, itemsFor
 * makes a widget for each name and separator, and the base constructor adopts them.
 */
#include "common/view/cards/genre_bar.h"

#include "common/view/controls/tap_able_text.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"

#include <QLabel>
#include <QSet>

using namespace Qt::StringLiterals;

// The list keeps the order while the set finds repeats. "Rock ", "Jazz" and "Rock" give Rock,
// Jazz; the comparison respects case, so "rock" would be a further entry.
QStringList GenreBar::genresOf(const QList<Audio>& audios) {
    QStringList genres;
    QSet<QString> seen;
    for (const Audio& audio : audios) {
        if (!audio.genre()) continue;
        const QString genre = audio.genre()->trimmed();
        if (genre.isEmpty() || seen.contains(genre)) continue;
        seen.insert(genre);
        genres << genre;
    }
    return genres;
}

// The base is built before genres_ exists, so the names are worked out once for the items and
// again for the member.
GenreBar::GenreBar(const QList<Audio>& audios, std::function<void(const QString&)> onGenreTap,
                   QWidget* parent)
    : CentredWrapRow(itemsFor(genresOf(audios), std::move(onGenreTap)), parent),
      genres_(genresOf(audios)) {}

QList<QWidget*> GenreBar::itemsFor(const QStringList& genres,
                                   std::function<void(const QString&)> onGenreTap) {
    const TextStyle style = ThemeDataX::pageHeaderDescription(ThemeController::current());
    QList<QWidget*> items;
    for (int i = 0; i < genres.size(); ++i) {
        const QString genre = genres[i];
        // The widgets have no parent until the base constructor takes them. Each tap handler holds
        // its own copy of the callback and the name, so neither depends on the list passed in.
        items << new TapAbleText(
            genre,
            [onGenreTap, genre] {
                if (onGenreTap) onGenreTap(genre);
            },
            style, 1);
        // Separators go only between names: three genres give five items, and one genre gives
        // none.
        if (i + 1 < genres.size()) {
            auto* separator = new QLabel(u" · "_s);
            separator->setFont(style.font());
            markSeparator(separator);
            items << separator;
        }
    }
    return items;
}

QStringList GenreBar::shownTexts() const {
    QStringList texts;
    for (QWidget* item : items()) {
        if (auto* t = qobject_cast<TapAbleText*>(item)) texts << t->text();
        if (auto* l = qobject_cast<QLabel*>(item)) texts << l->text();
    }
    return texts;
}
