/*
 * Writes position and duration as two right-aligned labels around a slash, pushed to the right
 * edge by a stretch. Both values come from watched managers; each change stores its value and
 * brings both labels up to date through refresh().
 */
#include "player/view/player_simple_track.h"

#include "platform/state/state_scope.h"
#include "player/manager/duration_manager.h"
#include "player/manager/position_manager.h"
#include "player/view/player_track_rules.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

PlayerSimpleTrack::PlayerSimpleTrack(StateScope& scope, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Digits of equal width keep the text from shifting sideways as the position counts up.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(10);
    const auto label = [&](const QString& text, Qt::Alignment alignment) {
        auto* l = new QLabel(text, this);
        l->setFont(font);
        l->setAlignment(alignment | Qt::AlignVCenter);
        l->setFixedHeight(13);
        return l;
    };
    position_ = label({}, Qt::AlignRight);
    auto* slash = label(u"/"_s, Qt::AlignCenter);
    slash->setFixedWidth(5);
    duration_ = label({}, Qt::AlignRight);
    row->addStretch();
    row->addWidget(position_);
    row->addWidget(slash);
    row->addWidget(duration_);
    // The watches come after the labels are made, because their callbacks write through position_
    // and duration_, which hold no valid pointer before that.
    positionValue_ = scope
                         .watch(positionManagerProvider, this,
                                [this](const std::optional<Duration>& v) {
                                    positionValue_ = v;
                                    refresh();
                                })
                         .state();
    durationValue_ = scope
                         .watch(durationManagerProvider, this,
                                [this](const std::optional<Duration>& v) {
                                    durationValue_ = v;
                                    refresh();
                                })
                         .state();
    setFixedHeight(13);
    refresh();
}

void PlayerSimpleTrack::refresh() {
    position_->setText(PlayerTrackRules::formatted(positionValue_));
    duration_->setText(PlayerTrackRules::formatted(durationValue_));
    // The widths depend on the values, so they are set again with every text. Text and width both
    // come from PlayerTrackRules and have to agree, or a label would cut off its digits.
    position_->setFixedWidth(PlayerTrackRules::simpleLabelWidth(positionValue_));
    duration_->setFixedWidth(PlayerTrackRules::simpleLabelWidth(durationValue_));
}
