/*
 * Shows whether a station is starred and passes presses on to a shared source, which may be null.
 * The source alone decides between starring and unstarring; its changed signal then runs
 * refresh(), which updates star, property and tooltip from isStarred(). Without a source the
 * button still shows, unstarred, and a press has no effect.
 */
#include "common/view/buttons/stared_station_icon_button.h"

#include "common/view/buttons/animated_glyph.h"
#include "common/view/buttons/starred_stations_source.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

StaredStationIconButton::StaredStationIconButton(StateScope& scope, std::optional<Audio> audio,
                                                 std::optional<QColor> color,
                                                 std::shared_ptr<StarredStationsSource> source,
                                                 QWidget* parent)
    : QToolButton(parent),
      audio_(std::move(audio)),
      source_(source ? source : StarredStationsSource::find(scope.services())) {
    setAutoRaise(true);
    // The starred state comes from the source, so a click must not flip a checked state of the
    // button's own.
    setCheckable(false);
    setFixedSize(36, 36);
    star_ = new AnimatedStar(isStarred(), color, this);
    // The source knows stations by uuid, so a station without one could not be found among the
    // starred.
    setEnabled(audio_ && audio_->uuid());
    if (source_)
        connect(source_.get(), &StarredStationsSource::changed, this,
                &StaredStationIconButton::refresh);
    connect(this, &QToolButton::clicked, this, [this] {
        if (source_ && audio_) source_->toggleStarredStation(audio_);
    });
    // Sets the tooltip and the property for the first time; star_ must exist by now.
    refresh();
}

bool StaredStationIconButton::isStarred() const {
    return source_ && audio_ && audio_->uuid() && source_->starredUuids().contains(*audio_->uuid());
}

void StaredStationIconButton::refresh() {
    const bool starred = isStarred();
    star_->setFilled(starred);
    // The selected look of a starred station.
    setProperty("selected", starred);
    const auto& l10n = AppLocalizations::of();
    setToolTip(starred ? l10n.removeFromCollection() : l10n.addToCollection());
}

void StaredStationIconButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    QRect r(QPoint(), star_->size());
    r.moveCenter(rect().center());
    star_->setGeometry(r);
}
