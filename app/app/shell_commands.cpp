#include "app/shell_commands.h"

#include "app/shell_command_hooks.h"
#include "common/navigation/page_audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/navigation/routing_manager.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "player/manager/current_audio_manager.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/manager/play_pause_manager.h"
#include "player/manager/queue_manager.h"
#include "search/view/search_page_input.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
const QString tag = u"ShellCommands"_s;
}

ShellCommands::ShellCommands(StateScope& scope, QObject* parent) : QObject(parent), scope_(scope) {}

void ShellCommands::leaveFullWindow() {
    auto& fullWindow = scope_.read(fullWindowModeManagerProvider);
    if (fullWindow.state()) fullWindow.setFullWindowMode(false);
}

void ShellCommands::search() {
    auto& routing = scope_.read(routingManagerProvider);
    auto& fullWindow = scope_.read(fullWindowModeManagerProvider);
    const QString current = routing.state();
    auto* window = qobject_cast<QWidget*>(parent());
    if (current == PageIds::search) {
        // What is typed next goes to the field: only with the cursor in it already does the
        // command step back.
        if (fullWindow.state()) {
            fullWindow.setFullWindowMode(false);
            focusSearchField(window);
        } else if (!focusSearchField(window)) {
            routing.pop();
        }
        return;
    }
    leaveFullWindow();
    if (auto hooks = ShellCommandHooks::registered(); hooks && hooks->setSearchAudioType) {
        // A content page's id does not say its source; its mark does.
        const AudioType type =
            PageAudioType::inSight(window).value_or(PageAudioType::ofPageId(current));
        hooks->setSearchAudioType(type);
    }
    routing.push(PageIds::search);
    // A search page kept from before shows again without taking the cursor: give it to its
    // field once the page is in sight.
    QTimer::singleShot(0, this, [window = QPointer<QWidget>(window)] {
        if (window) focusSearchField(window);
    });
}

bool ShellCommands::focusSearchField(QWidget* window) {
    if (!window) return false;
    for (SearchPageInput* input : window->findChildren<SearchPageInput*>()) {
        if (!input->isVisible()) continue;
        // The text field, or the picker's field for a country, tag or language.
        auto* field = input->findChild<QLineEdit*>();
        if (!field || !field->isVisible() || field->hasFocus()) return false;
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
        return true;
    }
    return false;
}

void ShellCommands::settings() {
    leaveFullWindow();
    scope_.read(routingManagerProvider).push(PageIds::settings);
}

void ShellCommands::back() {
    leaveFullWindow();
    scope_.read(routingManagerProvider).pop();
}

void ShellCommands::toggleFullWindow() {
    scope_.read(fullWindowModeManagerProvider).toggleFullWindowMode();
}

void ShellCommands::playPause() {
    detachLogged(scope_.read(playPauseManagerProvider).playOrPause(), tag);
}

void ShellCommands::playNext() {
    const std::optional<Audio> audio = scope_.read(currentAudioManagerProvider).state();
    if (!audio) return;
    if (audio->audioType() == AudioType::radio) {
        detachLogged(playSimilarStation(), tag);
        return;
    }
    detachLogged(scope_.read(queueManagerProvider).playNext(), tag);
}

void ShellCommands::playPrevious() {
    const std::optional<Audio> audio = scope_.read(currentAudioManagerProvider).state();
    if (!audio) return;
    auto& queue = scope_.read(queueManagerProvider);
    // For a station "previous" means back to the live edge of the stream.
    detachLogged(audio->audioType() == AudioType::radio ? queue.playNext() : queue.playPrevious(),
                 tag);
}

QCoro::Task<void> ShellCommands::playSimilarStation() {
    auto hooks = ShellCommandHooks::registered();
    if (!hooks || !hooks->findSimilarStation) co_return;
    const std::optional<Audio> asked = scope_.read(currentAudioManagerProvider).state();
    if (!asked) co_return;
    QPointer<ShellCommands> alive(this);
    const std::optional<Audio> similar = co_await hooks->findSimilarStation(*asked);
    if (!alive || !similar) co_return;
    // The user may have changed the audio while the directory answered: then the answer
    // is stale and must not replace what they chose.
    if (scope_.read(currentAudioManagerProvider).state() != asked) co_return;
    QList<Audio> list;
    list.append(*similar);
    QString name = similar->uuid().value_or(QString());
    co_await scope_.read(playPauseManagerProvider).play(std::move(list), std::move(name));
}
