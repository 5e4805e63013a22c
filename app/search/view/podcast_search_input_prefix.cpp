/*
 * Shows the search's country as a flag on a tool button and opens the location filter on a click.
 * The flag follows the search state through a watch, so a country chosen in the dialog comes back
 * by way of the search manager.
 */
#include "search/view/podcast_search_input_prefix.h"

#include "common/view/build_context_x.h"
#include "common/view/country_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/location_filter_dialog.h"
#include "search/view/search_settings.h"

using namespace Qt::StringLiterals;

PodcastSearchInputPrefix::PodcastSearchInputPrefix(StateScope& scope, QWidget* parent)
    : QToolButton(parent), scope_(scope) {
    setObjectName(u"podcastSearchInputPrefix"_s);
    setAutoRaise(true);
    QFont font = this->font();
    font.setPixelSize(20);
    setFont(font);
    const AppLocalizations& l10n = AppLocalizations::of();
    setToolTip(SearchSettings::usePodcastIndex(scope) ? l10n.language() : l10n.country());
    auto& manager = scope.watch(searchManagerProvider, this,
                                [this](const SearchState& s) { setCountry(s.country); });
    // Sets the flag for the country held now; the watch brings the later ones.
    setCountry(manager.state().country);
    connect(this, &QToolButton::clicked, this, [this] { openFilter(); });
}

QString PodcastSearchInputPrefix::face(const std::optional<DirectoryCountry>& country) {
    // No value and the explicit none both count as no country.
    if (!country || *country == DirectoryCountry::none) return u" "_s + noCountryFlag;
    return u" "_s + CountryX::flag(*country);
}

void PodcastSearchInputPrefix::setCountry(const std::optional<DirectoryCountry>& country) {
    setText(face(country));
}

// Each click builds a new dialog, so its picker starts from the settings and search state of that
// moment.
void PodcastSearchInputPrefix::openFilter() {
    detachLogged(showModal(new LocationFilterDialog(scope_, ModalMode::dialog), this),
                 u"PodcastSearchInputPrefix"_s);
}
