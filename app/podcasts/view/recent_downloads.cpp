/*
 * Lists the recently downloaded episodes in a scrolling square and can open that list as a modal
 * card. A change in the download manager leads to rebuild(), which copies the recent downloads
 * into `shown_` and remakes the rows only if they differ. Rows know their episode by its index in
 * `shown_`, so the rows and that list must change together. Each row's button watches the download
 * of its own episode and refreshes itself without a rebuild of the list.
 */
#include "podcasts/view/recent_downloads.h"

#include "common/view/controls/progress.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kRecentDownloadsTag = u"RecentDownloads"_s;

// One row: a click anywhere but on its button plays the episode.
class RecentDownloadRow : public QWidget {
public:
    explicit RecentDownloadRow(std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setObjectName(u"recentDownloadRow"_s);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The release must fall inside the row, so a user can still back out by dragging away before
    // letting go. The button handles its own clicks, which therefore do not play the episode.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onTap_)
            onTap_();
    }

private:
    std::function<void()> onTap_;
};

// An episode's download button: a ring while it downloads, filled once downloaded. Pressing
// it cancels, removes or starts the download; there is nothing to subscribe to here.
class RecentDownloadButton : public QToolButton {
public:
    RecentDownloadButton(StateScope& scope, const Audio& episode) : ring_(new Progress(this)) {
        setObjectName(u"recentDownloadButton"_s);
        setAutoRaise(true);
        setFixedSize(36, 36);
        ring_->setFixedSize(20, 20);
        // Centres the ring: (36 - 20) / 2 = 8 on both axes.
        ring_->move(8, 8);
        download_ =
            scope.watch(podcastEpisodeDownloadManagerProvider(episode), [this] { refresh(); });
        connect(this, &QToolButton::clicked, this, [this] {
            // The coroutine gets the manager as a weak parameter, which it keeps for itself; the
            // lambda that starts it is a temporary and captures nothing.
            QPointer<PodcastEpisodeDownloadManager> manager(&download_.manager());
            detachLogged(
                [](QPointer<PodcastEpisodeDownloadManager> manager) -> QCoro::Task<void> {
                    if (!manager) co_return;
                    auto toggling = manager->toggleDownload();
                    co_await std::move(toggling);
                }(manager),
                kRecentDownloadsTag);
        });
        // Shows the present state at once, without waiting for the first change.
        refresh();
    }

private:
    void refresh() {
        const auto& state = download_.state();
        const bool loading = state.isLoading();
        // A failed state is not done, so it shows the plain download icon and offers the download
        // again.
        const bool done = !loading && !state.hasError() && state.valueOrNull() &&
                          state.valueOrNull()->status == DownloadStatus::completed;
        const ColorScheme& colors = ThemeController::current().colorScheme;
        // The icon is emptied while loading so that the ring stands alone. A state without
        // progress draws the ring at 0.
        setIcon(loading ? QIcon()
                        : Iconz::icon(done ? Iconz::downloadFilled() : Iconz::download(),
                                      done ? colors.primary : QColor()));
        setToolTip(done ? AppLocalizations::of().removeDownloadEpisode()
                        : AppLocalizations::of().downloadEpisode());
        ring_->setVisible(loading);
        ring_->setValue(state.progress().value_or(0.0));
    }

    Progress* ring_;
    Watch<PodcastEpisodeDownloadManager> download_;
};

}  // namespace

RecentDownloads::RecentDownloads(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"recentDownloads"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    content_ = new QWidget;
    list_ = new QVBoxLayout(content_);
    list_->setContentsMargins(0, 0, 0, 0);
    list_->setSpacing(0);
    // This stretch stays the last item for good. It keeps the rows at the top, and rebuild()
    // counts on it when it compares, clears and inserts.
    list_->addStretch(1);
    scroll->setWidget(content_);
    column->addWidget(scroll);
    setFixedSize(side, side);
    downloads_ = scope.watch(downloadManagerProvider, [this] { rebuild(); });
    rebuild();
}

RecentDownloads::~RecentDownloads() = default;

QList<QWidget*> RecentDownloads::rows() const {
    QList<QWidget*> all;
    // The stretch has no widget and is passed over, so an index in this list is also an index in
    // `shown_`.
    for (int i = 0; i < list_->count(); ++i)
        if (QWidget* w = list_->itemAt(i)->widget()) all << w;
    return all;
}

// The count in the test below includes the stretch: three episodes make four items. On the first
// call with no downloads both lists are empty and the one item is the stretch, so nothing is
// built.
void RecentDownloads::rebuild() {
    const DownloadManagerState* state = downloads_.manager().valueOrNull();
    // A manager that has no value yet is treated as having no downloads.
    const QList<Audio> next = state ? state->recentDownloads : QList<Audio>{};
    // Running downloads and other events leave the rows as they are.
    if (next == shown_ && list_->count() == next.size() + 1) return;
    shown_ = next;
    // Takes items from the front until only the stretch is left.
    while (list_->count() > 1) {
        QLayoutItem* item = list_->takeAt(0);
        // Deletion waits for the event loop, since the change may come from a click inside this
        // very row. The layout item does not own the widget, so it is deleted separately.
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    const auto& l10n = AppLocalizations::of();
    const ColorScheme& scheme = ThemeController::current().colorScheme;
    for (int i = 0; i < shown_.size(); ++i) {
        const Audio& episode = shown_.at(i);
        // The index stays right because the rows are remade whenever `shown_` changes.
        auto* row = new RecentDownloadRow([this, i] { playRow(i); });
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(15, 6, 10, 6);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        // Feed texts are shown as they are, never as markup.
        auto* title = new QLabel(episode.title().value_or(l10n.unknown()), row);
        title->setObjectName(u"recentDownloadTitle"_s);
        title->setTextFormat(Qt::PlainText);
        // An episode has no artist: the line under it names its podcast, or stays away.
        const QString podcast =
            episode.podcastTitle().value_or(episode.artist().value_or(QString()));
        auto* artist = new QLabel(podcast, row);
        artist->setObjectName(u"recentDownloadArtist"_s);
        artist->setTextFormat(Qt::PlainText);
        // A name of nothing but spaces counts as empty, so no blank line is left under the title.
        artist->setVisible(!podcast.trimmed().isEmpty());
        QPalette hint = artist->palette();
        hint.setColor(QPalette::WindowText, scheme.onSurfaceVariant);
        artist->setPalette(hint);
        texts->addWidget(title);
        texts->addWidget(artist);
        line->addLayout(texts, 1);
        line->addWidget(new RecentDownloadButton(scope_, episode));
        // Inserting at `i` puts the row after the earlier ones and before the stretch.
        list_->insertWidget(i, row);
    }
}

void RecentDownloads::playRow(int row) {
    if (row < 0 || row >= shown_.size()) return;
    // The queue holds this one episode, hence the start index 0; the other rows are not queued
    // after it.
    const QList<Audio> alone{shown_.at(row)};
    detachLogged(scope_.read(currentAudioManagerProvider).play(alone, queueName, 0),
                 kRecentDownloadsTag);
}

// Clicks the row's real button, found by its object name, so it takes the same path as a user's
// press. An index out of range does nothing.
void RecentDownloads::pressDownload(int row) {
    const QList<QWidget*> all = rows();
    if (row < 0 || row >= all.size()) return;
    if (auto* button = all.at(row)->findChild<QToolButton*>(u"recentDownloadButton"_s))
        button->click();
}

// Builds the card with its title bar, places the list in it and opens it over `context`. The
// caller gets the card, not the overlay around it.
QWidget* RecentDownloads::open(StateScope& scope, QWidget* context) {
    auto* card = new QFrame;
    card->setObjectName(u"recentDownloadsDialog"_s);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);
    auto* bar = new QWidget(card);
    bar->setFixedHeight(46);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(15, 0, 5, 0);
    // A fixed text: the catalogue has none for it.
    auto* title = new QLabel(u"Recent Downloads"_s, bar);
    title->setObjectName(u"recentDownloadsTitle"_s);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    barRow->addWidget(title, 1);
    auto* close = new QToolButton(bar);
    close->setAutoRaise(true);
    close->setIcon(Iconz::icon(Iconz::close()));
    barRow->addWidget(close);
    column->addWidget(bar);
    column->addWidget(new RecentDownloads(scope, card));
    auto* overlay = ModalOverlay::open(context, card, true);
    // The overlay may already be gone when the button is clicked, so it is held weakly. The
    // connection itself ends with the card.
    QPointer<ModalOverlay> guard(overlay);
    QObject::connect(close, &QToolButton::clicked, card, [guard] {
        if (guard) guard->close();
    });
    return card;
}
