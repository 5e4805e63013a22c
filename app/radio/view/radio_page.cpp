/*
 * Lays a header with a title and a search button over the radio collection, which takes the
 * remaining height. The search button calls openSearch, which looks at the search port's current
 * audio type to decide whether the search has to be switched to radio first.
 */
#include "radio/view/radio_page.h"

#include "common/data/audio_type.h"
#include "common/navigation/page_audio_type.h"
#include "common/navigation/search_port.h"
#include "common/view/controls/search_button.h"
#include "common/view/frame/header_bar.h"
#include "l10n/app_localizations.h"
#include "radio/view/radio_lib_page.h"
#include "radio/view/radio_navigation.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

RadioPage::RadioPage(StateScope& scope, QWidget* parent) : QWidget(parent) {
    PageAudioType::mark(this, AudioType::radio);
    setObjectName(u"radioPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto& l10n = AppLocalizations::of();
    auto* title = new QLabel(l10n.radio() + u" "_s + l10n.collection(), this);
    title->setObjectName(u"pageTitle"_s);
    auto* search = new SearchButton([scope = &scope] { openSearch(*scope); }, false, this);
    search->setObjectName(u"radioSearchButton"_s);
    search->setContentsMargins(5, 0, 5, 0);
    header_ = new HeaderBar(scope, title, {search}, true, true, this);
    column->addWidget(header_);
    lib_ = new RadioLibPage(scope, this);
    column->addWidget(lib_, 1);
}

void RadioPage::openSearch(StateScope& scope) {
    auto port = SearchPort::find(scope.services());
    // A search already on radio is left as it is; without a port there is nothing to prepare, so
    // the page just opens.
    if (port && port->audioType() != AudioType::radio) {
        RadioNavigation::radioNameSearch(scope);
        return;
    }
    RadioNavigation::openSearchPage(scope);
}
