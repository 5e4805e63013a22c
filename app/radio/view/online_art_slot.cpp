#include "radio/view/online_art_slot.h"

#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "player/view/player_view_slots.h"
#include "radio/manager/online_art_manager.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace {

// Through the title's manager, so the player and the history share one lookup per title
// and its cache time. The picture keeps its fall-back on a failure.
QCoro::Task<std::optional<QString>> onlineArtOfTitle(QString streamTitle) {
    if (!StateScope::hasRoot()) co_return std::nullopt;
    std::exception_ptr failure;
    try {
        const std::optional<QString> title = streamTitle;
        auto pending = StateScope::root().future(onlineArtManagerProvider(title));
        co_return co_await std::move(pending);
    } catch (...) {
        failure = std::current_exception();
    }
    Logger::e(failure, u"OnlineArtSlot"_s);
    co_return std::nullopt;
}

}  // namespace

void OnlineArtSlot::install(PlayerViewSlots& slots) {
    if (!slots.onlineArt) slots.onlineArt = &onlineArtOfTitle;
}
