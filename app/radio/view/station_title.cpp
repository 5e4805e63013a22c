/*
 * Keeps a label in step with a station's stored name: the constructor and each change of the
 * watched state pass through textFor, which turns every state into a text to show.
 */
#include "radio/view/station_title.h"

#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

using namespace Qt::StringLiterals;

StationTitle::StationTitle(StateScope& scope, QString uuid, QWidget* parent)
    : ElidedLabel(parent), uuid_(std::move(uuid)) {
    setObjectName(u"stationTitle"_s);
    setTextFormat(Qt::PlainText);
    name_ = scope.watch(stationNameManagerProvider(uuid_),
                        [this] { setFullText(textFor(name_.state())); });
    setFullText(textFor(name_.state()));
}

QString StationTitle::textFor(const AsyncValue<std::optional<QString>>& name) {
    // Tested first, so an error wins over any loading flag or earlier name in the same state.
    if (name.hasError()) return AppLocalizations::of().station();
    if (name.isLoading()) return u"..."_s;
    const std::optional<QString>* value = name.valueOrNull();
    if (!value || !*value || (*value)->isEmpty()) return u"..."_s;
    return **value;
}
