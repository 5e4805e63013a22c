#include "radio/view/open_radio_search_button.h"

#include "l10n/app_localizations.h"
#include "radio/view/radio_navigation.h"

using namespace Qt::StringLiterals;

OpenRadioSearchButton::OpenRadioSearchButton(SearchType searchType, QWidget* parent)
    : QPushButton(AppLocalizations::of().discover(), parent), searchType_(searchType) {
    setObjectName(u"openRadioSearchButton"_s);
    setProperty("variant", u"elevated"_s);
    connect(this, &QPushButton::clicked, this, [this] { RadioNavigation::discover(searchType_); });
}
