#include "common/view/cards/genre_bar.h"

#include "common/view/controls/tap_able_text.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"

#include <QLabel>
#include <QSet>

using namespace Qt::StringLiterals;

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

GenreBar::GenreBar(const QList<Audio>& audios, std::function<void(const QString&)> onGenreTap, QWidget* parent)
    : QWidget(parent), genres_(genresOf(audios)) {
    const TextStyle style = ThemeDataX::pageHeaderDescription(ThemeController::current());
    for (int i = 0; i < genres_.size(); ++i) {
        const QString genre = genres_[i];
        items_ << new TapAbleText(genre, [onGenreTap, genre] {
            if (onGenreTap) onGenreTap(genre);
        }, style, 1, this);
        if (i + 1 < genres_.size()) {
            auto* separator = new QLabel(u" · "_s, this);
            separator->setFont(style.font());
            items_ << separator;
        }
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QStringList GenreBar::shownTexts() const {
    QStringList texts;
    for (QWidget* item : items_) {
        if (auto* t = qobject_cast<TapAbleText*>(item)) texts << t->text();
        if (auto* l = qobject_cast<QLabel*>(item)) texts << l->text();
    }
    return texts;
}

int GenreBar::place(int width, bool apply) const {
    // Rows of items, each row centred; a genre never shrinks below its own width.
    int y = 0;
    int i = 0;
    while (i < items_.size()) {
        int rowWidth = 0, rowHeight = 0, j = i;
        while (j < items_.size()) {
            const QSize s = items_[j]->sizeHint();
            if (j > i && rowWidth + s.width() > width) break;
            rowWidth += s.width();
            rowHeight = std::max(rowHeight, s.height());
            ++j;
        }
        if (apply) {
            int x = std::max(0, (width - rowWidth) / 2);
            for (int k = i; k < j; ++k) {
                const QSize s = items_[k]->sizeHint();
                items_[k]->setGeometry(x, y, std::min(s.width(), width), rowHeight);
                x += s.width();
            }
        }
        y += rowHeight;
        i = j;
    }
    return y;
}

int GenreBar::heightForWidth(int width) const { return place(width, false); }

QSize GenreBar::sizeHint() const {
    int w = 0;
    for (QWidget* item : items_) w += item->sizeHint().width();
    return {w, heightForWidth(std::max(w, 1))};
}

void GenreBar::resizeEvent(QResizeEvent*) { place(width(), true); }
