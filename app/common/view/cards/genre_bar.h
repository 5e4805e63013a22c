#pragma once

#include "common/data/audio.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

// The genres of a page's titles as a centred, wrapping row of tappable names separated by
// " · "; a tap opens the genre's page.
class GenreBar : public QWidget {
    Q_OBJECT
public:
    // `onGenreTap` opens a genre's page (the library's genre page through the routing manager).
    GenreBar(const QList<Audio>& audios, std::function<void(const QString&)> onGenreTap,
             QWidget* parent = nullptr);

    // The genres in order of first appearance: trimmed, empty ones skipped, each once.
    static QStringList genresOf(const QList<Audio>& audios);
    const QStringList& genres() const { return genres_; }
    // The texts shown, separators included.
    QStringList shownTexts() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;

    QStringList genres_;
    QList<QWidget*> items_;
};
