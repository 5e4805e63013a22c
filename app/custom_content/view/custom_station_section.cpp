/*
 * Looks up a radio station by a typed address and has the starred list reloaded when one is found.
 * The base section calls lookup() and toasts the text it returns; no text means there is nothing
 * to report. The shorter constructor delegates to the other with a find function that asks the
 * radio manager.
 */
#include "custom_content/view/custom_station_section.h"

#include "custom_content/view/custom_content_warning.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "radio/manager/radio_manager.h"
#include "radio/manager/radio_star_station_manager.h"

#include <QPointer>

CustomStationSection::CustomStationSection(StateScope& scope, QWidget* parent)
    : CustomStationSection(
          scope,
          [s = &scope](QString url) { return s->read(radioManagerProvider).getStationByUrl(url); },
          parent) {}

CustomStationSection::CustomStationSection(StateScope& scope, Find find, QWidget* parent)
    : UrlLookupSection(QStringLiteral("Url"), parent), scope_(&scope), find_(std::move(find)) {
    warning_ = new CustomContentWarning(
        AppLocalizations::of().customStationWarning(),
        [s = scope_] { CustomContentWarning::searchStations(*s); }, this);
    addMiddle(warning_, 20);
}

QCoro::Task<std::optional<QString>> CustomStationSection::lookup(QString url) {
    QPointer<CustomStationSection> alive(this);
    // Copied before the wait, so the code after it need not read a member.
    StateScope* scope = scope_;
    auto finding = find_(std::move(url));
    const std::optional<Audio> station = co_await std::move(finding);
    // A station without a uuid counts as not found.
    if (!station || !station->uuid()) co_return AppLocalizations::of().noStationFound();
    if (!alive) co_return std::nullopt;
    // The station is stored as starred already: the starred list loads again.
    auto reloading = scope->read(radioStarStationManagerProvider).toggleStarredStation();
    co_await std::move(reloading);
    co_return std::nullopt;
}
