/*
 * Shows the queue as a list with buttons to save, clear and auto-scroll it. The managers hold the
 * state: row actions and buttons call them, and their changes come back through watches that
 * update the model, the buttons and the spinner. A jump to the current audio sets flags in the
 * scroll manager, scrolls at once and clears the flags from a zero timer. Those flags live outside
 * the view, so each jump that starts has to be finished, even when the view is destroyed first.
 */
#include "player/view/queue/queue_body.h"

#include "common/view/controls/progress.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"
#include "player/manager/queue_scroll_manager.h"
#include "player/manager/shuffle_manager.h"
#include "player/view/player_icon_button.h"
#include "player/view/queue/queue_list_model.h"
#include "player/view/queue/queue_list_view.h"
#include "player/view/queue/queue_playlist_port.h"
#include "player/view/queue/queue_tile.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

const QString queueBodyTag = u"QueueBody"_s;

// False for an empty queue, which also disables the create button.
bool queueHasLocal(const QList<Audio>& audios) {
    return std::any_of(audios.begin(), audios.end(),
                       [](const Audio& a) { return a.audioType() == AudioType::local; });
}

}  // namespace

QueueBody::QueueBody(StateScope& scope, QColor color, QWidget* parent)
    : QWidget(parent), scope_(scope), color_(std::move(color)) {
    // Fills its tab: a fixed box left a corner of the full-window player used and clipped rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(20);

    auto* stack = new QGridLayout();
    model_ = new QueueListModel(this);
    list_ = new QueueListView(this);
    list_->setModel(model_);
    list_->setItemDelegate(new QueueTile(list_, ThemeController::current().colorScheme.onSurface));
    // The opacity effect lets refreshSpinner() hide the list while it keeps its place and can
    // still be laid out and scrolled.
    list_->setGraphicsEffect(new QGraphicsOpacityEffect(list_));
    stack->addWidget(list_, 0, 0);
    spinner_ = new Progress(this);
    // Shares the grid cell with the list, so the spinner lies over its centre.
    stack->addWidget(spinner_, 0, 0, Qt::AlignCenter);
    column->addLayout(stack, 1);

    auto* row = new QHBoxLayout();
    row->setContentsMargins(60, 0, 0, 0);
    row->setSpacing(10);
    const auto& l10n = AppLocalizations::of();
    createPlaylist_ = new PlayerIconButton(this);
    createPlaylist_->setCheckable(false);
    createPlaylist_->setToolTip(l10n.createNewPlaylist());
    // The name is made at the click, so the dialog shows the same time stamp that the playlist
    // gets.
    createPlaylist_->setAction([this] { confirmCreatePlaylist(playlistNameNow()); });
    clear_ = new PlayerIconButton(this);
    clear_->setCheckable(false);
    clear_->setToolTip(l10n.clearQueue());
    clear_->setAccessibleName(l10n.clearQueue());
    clear_->setAction([this] { scope_.read(queueManagerProvider).clearQueue(); });
    autoScroll_ = new PlayerIconButton(this);
    autoScroll_->setToolTip(l10n.autoScrolling());
    autoScroll_->setGlyph(Iconz::autoScrollOn(), ThemeController::current().colorScheme.onSurface);
    autoScroll_->setAction([this] {
        // Read before the toggle: if auto-scroll is off now, this click turns it on, so the list
        // jumps first. The jump is passed true because the state itself still says false.
        const QueueScrollState state = scroll().state();
        if (!state.autoScroll) jumpToCurrent(true, state.isJumping);
        scroll().toggleAutoScroll();
    });
    for (auto* b : {createPlaylist_, clear_, autoScroll_}) row->addWidget(b);
    row->addStretch(1);
    column->addLayout(row);

    jumpEnd_ = new QTimer(this);
    jumpEnd_->setSingleShot(true);
    // Zero lets the timer fire once control is back in the event loop, not within the jump itself.
    jumpEnd_->setInterval(0);
    connect(jumpEnd_, &QTimer::timeout, this, [this] { finishJump(); });

    list_->onPlay = [this](int r) { playRow(r); };
    // The row is checked against the model before it is turned into an audio, since the manager
    // removes by audio and not by row.
    list_->onRemove = [this](int r) {
        if (r < 0 || r >= model_->audios().size()) return;
        detachLogged(scope_.read(queueManagerProvider).remove(model_->audios().at(r)),
                     queueBodyTag);
    };
    list_->onMove = [this](int oldIndex, int newIndex) {
        detachLogged(scope_.read(queueManagerProvider).moveAudioInQueue(oldIndex, newIndex),
                     queueBodyTag);
    };

    // The watches come after all widgets are made, because their handlers use the list, the
    // spinner and the buttons. The queue goes in before the current audio, and the buttons are
    // refreshed last, when the model is filled.
    setQueue(scope
                 .watch(queueManagerProvider, this,
                        [this](const Queue& queue) {
                            setQueue(queue);
                            refreshButtons();
                        })
                 .state());
    model_->setCurrent(scope
                           .watch(currentAudioManagerProvider, this,
                                  [this](const std::optional<Audio>& audio) {
                                      model_->setCurrent(audio);
                                      refreshButtons();
                                      // Follows the current audio only while auto-scroll is on;
                                      // with no audio there is nothing to jump to.
                                      const QueueScrollState state = scroll().state();
                                      if (audio && state.autoScroll)
                                          jumpToCurrent(state.autoScroll, state.isJumping);
                                  })
                           .state());
    model_->setPlaying(scope
                           .watch(playPauseManagerProvider, this,
                                  [this](const bool& playing) { model_->setPlaying(playing); })
                           .state());
    refreshSpinner(scope
                       .watch(queueScrollManagerProvider, this,
                              [this](const QueueScrollState& state) { refreshSpinner(state); })
                       .state());
    refreshButtons();
}

QueueBody::~QueueBody() {
    // A jump cut short by the view's end must not block the next view's jumps.
    if (jumpEnd_ && jumpEnd_->isActive()) finishJump();
}

// Looks the manager up through the scope on each call, so the scope must outlive this view: the
// destructor may still need it.
QueueScrollManager& QueueBody::scroll() const {
    return scope_.read(queueScrollManagerProvider);
}

void QueueBody::setQueue(const Queue& queue) {
    // A removal or a move keeps the list where the user left it.
    const int scrolled = list_->verticalScrollBar()->value();
    model_->setQueue(queue);
    // Lays the rows out now, so that the scroll bar has its new range before the old value is put
    // back. Qt keeps the value within that range: 500 becomes 320 if the shorter list ends there.
    list_->doItemsLayout();
    list_->verticalScrollBar()->setValue(scrolled);
}

void QueueBody::refreshButtons() {
    const auto& theme = ThemeController::current();
    const QList<Audio>& audios = model_->audios();
    const bool canCreate = queueHasLocal(audios);
    createPlaylist_->setEnabled(canCreate);
    createPlaylist_->setGlyph(Iconz::createPlaylist(), canCreate ? color_ : theme.disabledColor);
    // Read from the manager and not from the model, so it does not depend on which watch handler
    // ran first.
    const bool hasCurrent = scope_.read(currentAudioManagerProvider).state().has_value();
    clear_->setEnabled(!audios.isEmpty() && hasCurrent);
    // Must follow setEnabled(), as the colour is chosen from the enabled state.
    clear_->setGlyph(Iconz::clearAll(),
                     clear_->isEnabled() ? theme.colorScheme.onSurface : theme.disabledColor);
    autoScroll_->setSelected(scroll().state().autoScroll);
}

void QueueBody::refreshSpinner(const QueueScrollState& state) {
    // Both flags are needed: a jump without the spinner flag leaves the list visible.
    const bool hidden = state.isJumping && state.showSpinner;
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(list_->graphicsEffect()))
        effect->setOpacity(hidden ? 0.0 : 1.0);
    spinner_->setVisible(hidden);
    autoScroll_->setSelected(state.autoScroll);
}

// Scrolls the current audio to the middle of the list. Returns without touching the flags when a
// jump is under way, auto-scroll is off, or the audio is missing from the queue; from
// setJumping(true) on, jumpEnd_ has to be started so that finishJump() clears them again.
void QueueBody::jumpToCurrent(bool autoScroll, bool isJumping, bool showSpinner) {
    if (isJumping || !autoScroll) return;
    const std::optional<Audio>& audio = scope_.read(currentAudioManagerProvider).state();
    if (!audio) return;
    const Queue& queue = scope_.read(queueManagerProvider).state();
    if (queue.isEmpty() || !list_->model()) return;
    const qsizetype index = queue.indexOf(*audio);
    if (index < 0) return;
    // The list may not have seen the newest queue yet.
    if (index >= model_->rowCount()) setQueue(queue);
    scroll().setJumping(true);
    if (showSpinner) scroll().setShowSpinner(true);
    list_->scrollTo(model_->index(int(index)), QAbstractItemView::PositionAtCenter);
    // The scroll itself is immediate; the flags clear on the next turn so that the spinner
    // can show, and also when this view goes first.
    jumpEnd_->start();
}

void QueueBody::finishJump() {
    // Stops the timer for the call from the destructor, which comes before it has fired.
    jumpEnd_->stop();
    // Ends the hiding at once, since refreshSpinner() needs both flags; clearing the second leaves
    // no spinner request for the next jump.
    scroll().setJumping(false);
    scroll().setShowSpinner(false);
}

void QueueBody::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Lets only the first show queue the initial jump; switching back to the tab does not scroll
    // the list again.
    if (shownOnce_) return;
    shownOnce_ = true;
    // After the first layout.
    QTimer::singleShot(0, this, [this] {
        // Reads the state when the timer fires, as auto-scroll or visibility may have changed
        // since the show.
        const QueueScrollState state = scroll().state();
        if (!isVisible() || !state.autoScroll || initialJumpMade_) return;
        initialJumpMade_ = true;
        jumpToCurrent(state.autoScroll, state.isJumping, true);
    });
}

void QueueBody::playRow(int row) {
    if (row < 0 || row >= model_->audios().size()) return;
    const Queue queue = model_->queue();
    // A copy, so the task keeps its own list even if the queue changes while it waits.
    const QList<Audio> audios = model_->audios();
    const int index = int(audios.indexOf(audios.at(row)));
    // Captures nothing on purpose: the lambda object is gone when playRow() returns, while the
    // coroutine may still be suspended. Parameters are kept in the coroutine's own frame; the
    // scope is passed as a pointer and has to outlive the task.
    auto play = [](StateScope* scope, QList<Audio> audios, QString name,
                   int index) -> QCoro::Task<void> {
        // Awaited before play(), so that playback is not requested until shuffle has been switched
        // off.
        co_await scope->read(shuffleManagerProvider).setShuffle(false);
        co_await scope->read(currentAudioManagerProvider)
            .play(std::move(audios), std::move(name), index);
    };
    detachLogged(play(&scope_, audios, queue.name(), index), queueBodyTag);
}

QString QueueBody::playlistName(const QString& word, const QDateTime& localTime, int microseconds) {
    // Pads the microseconds with zeros to six digits: 4200 becomes ".004200". Without the padding
    // it would read as a larger fraction.
    return word + u" "_s + localTime.toString(u"yyyy-MM-dd HH:mm:ss"_s) + u"."_s +
           u"%1"_s.arg(microseconds, 6, 10, QLatin1Char('0'));
}

QString QueueBody::playlistNameNow() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    // One clock reading feeds both parts, so they cannot fall into different seconds: 1234567
    // gives 1234 milliseconds, thus second 1, and the fraction 234567.
    const qint64 us = duration_cast<microseconds>(now).count();
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(us / 1000);
    return playlistName(AppLocalizations::of().queue(), local, int(us % 1000000));
}

void QueueBody::confirmCreatePlaylist(const QString& name) {
    const auto& theme = ThemeController::current();
    const auto& l10n = AppLocalizations::of();
    // Collects the local titles in queue order when the dialog opens; later changes to the queue
    // do not alter what is saved.
    QList<Audio> locals;
    for (const Audio& a : model_->audios())
        if (a.audioType() == AudioType::local) locals.append(a);

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    auto* nameLabel = WidgetX::plainLabel(u"\""_s + name + u"\""_s, content);
    nameLabel->setObjectName(u"queuePlaylistName"_s);
    nameLabel->setFont(theme.textTheme.titleMedium.font());
    nameLabel->setWordWrap(true);
    column->addWidget(nameLabel);
    column->addWidget(new QLabel(l10n.youCanEditTheNameLater(), content));

    ConfirmationDialogOptions<bool> options;
    options.title = l10n.createNewPlaylist() + u"?"_s;
    options.contentWidget = content;
    // Captures the registry and copies of the name and titles instead of this view, so confirming
    // does not reach into the view's members. The registry has to outlive the dialog.
    options.onConfirm = [services = &scope_.services(), name, locals] {
        // The port is looked up on confirming; if none is found, nothing is created.
        if (auto port = QueuePlaylistPort::find(*services))
            detachLogged(port->createPlaylist(name, locals), queueBodyTag);
    };
    ConfirmationDialog<bool>::open(this, std::move(options));
}
