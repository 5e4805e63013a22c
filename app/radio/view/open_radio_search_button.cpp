/*
 * Provides a button that opens the discovery search for a fixed search type, and builds the
 * centred message with that button below it for grids without content.
 */
#include "radio/view/open_radio_search_button.h"

#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "radio/view/radio_navigation.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

OpenRadioSearchButton::OpenRadioSearchButton(StateScope& scope, SearchType searchType,
                                             QWidget* parent)
    : QPushButton(AppLocalizations::of().discover(), parent),
      scope_(scope),
      searchType_(searchType) {
    setObjectName(u"openRadioSearchButton"_s);
    setProperty("variant", u"elevated"_s);
    connect(this, &QPushButton::clicked, this,
            [this] { RadioNavigation::discover(scope_, searchType_); });
}

// The result belongs to `parent`, but the caller still has to place it in a layout, as
// showRadioCollectionSlot does.
QWidget* OpenRadioSearchButton::emptyState(StateScope& scope, const QString& objectName,
                                           const QString& message, SearchType searchType,
                                           QWidget* parent) {
    auto* empty = new QWidget(parent);
    empty->setObjectName(objectName);
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(20);
    // This stretch and the equal one at the end share the spare height and keep the message and
    // button in the middle.
    column->addStretch();
    auto* text = WidgetX::plainLabel(message, empty);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    // The alignment keeps the button at its own size instead of the column's full width.
    column->addWidget(new OpenRadioSearchButton(scope, searchType, empty), 0, Qt::AlignCenter);
    column->addStretch();
    return empty;
}
