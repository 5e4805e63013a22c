/*
 * Searches for a station similar to the current audio and plays it when the button is clicked.
 * Watches on the current audio and on the search both lead to refresh, which decides whether the
 * button is enabled. The click starts a coroutine that suspends during the search, then checks
 * that the button and the current audio are still the same before it acts.
 */
#include "radio/view/next_station_button.h"

#include "common/view/build_context_x.h"
#include "common/view/icons/iconz.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QList>
#include <QPointer>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

NextStationButton::NextStationButton(StateScope& scope, QColor iconColor, bool active,
                                     QWidget* parent)
    : PlayerIconButton(parent), scope_(scope), iconColor_(iconColor), active_(active) {
    audio_ = scope_.watch(currentAudioManagerProvider, [this] { refresh(); });
    similar_ = scope_.watch(similarStationManagerProvider, [this] { refresh(); });
    setAction([this] { detachLogged(playSimilarStation(), u"NextStationButton"_s); });
    refresh();
}

void NextStationButton::refresh() {
    // The palette hook may call this before the watches exist.
    if (!audio_.isActive() || !similar_.isActive()) return;
    setGlyph(Iconz::explore(), iconColor_);
    setToolTip(AppLocalizations::of().searchSimilarStation());
    setEnabled(active_ && !similar_.state().isLoading() && audio_.state().has_value());
}

QCoro::Task<void> NextStationButton::playSimilarStation() {
    const std::optional<Audio> asked = audio_.state();
    if (!asked) co_return;
    // The button may be destroyed while the search is awaited, so this guard is checked before
    // members are used again.
    QPointer<NextStationButton> alive(this);
    auto finding = similar_->findSimilarStation(*asked);
    const std::optional<Audio> found = co_await std::move(finding);
    if (!alive) co_return;
    // An answer that comes after the user chose another audio must not replace it.
    if (audio_.state() != asked) co_return;
    // An answer without a uuid, or with the uuid of the station already playing, counts as nothing
    // found.
    if (!found || !found->uuid() || found->uuid() == asked->uuid()) {
        BuildContextX::toast(this, AppLocalizations::of().nothingFound());
        co_return;
    }
    // Played as a list of one, named by the station's uuid.
    QList<Audio> list;
    list.append(*found);
    QString name = *found->uuid();
    auto playing = scope_.read(currentAudioManagerProvider).play(std::move(list), std::move(name));
    co_await std::move(playing);
}
