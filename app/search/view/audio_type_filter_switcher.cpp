/*
 * Lays out the source buttons and styles them from two fields, the selected source and the end
 * radius. A press leaves both fields alone: it goes through choose to the search manager, and the
 * fill moves when setAudioType is called with the new source. Both setters store their value and
 * restyle all the buttons through applyLook.
 */
#include "search/view/audio_type_filter_switcher.h"

#include "common/data/audio_type_icons.h"
#include "common/util/color/color_scheme.h"
#include "common/view/build_context_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

AudioTypeFilterSwitcher::AudioTypeFilterSwitcher(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"audioTypeFilterSwitcher"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const AppLocalizations& l10n = AppLocalizations::of();
    // This order must match the types array in applyLook, which finds each button by its position
    // in buttons_.
    for (AudioType type : {AudioType::local, AudioType::radio, AudioType::podcast}) {
        auto* button = new QToolButton(this);
        button->setObjectName(u"audioTypeFilter_"_s + audioTypeName(type));
        button->setIconSize(QSize(20, 20));
        button->setFixedSize(32, 32);
        button->setAutoRaise(true);
        button->setToolTip(type == AudioType::local   ? l10n.localAudio()
                           : type == AudioType::radio ? l10n.radio()
                                                      : l10n.podcast());
        connect(button, &QToolButton::clicked, this, [this, type] { choose(scope_, type); });
        row->addWidget(button);
        buttons_ << button;
    }
    // Styled once here because the setters return early on an unchanged value:
    // setAudioType(podcast) on a new switcher equals the default and would leave the buttons
    // without icons.
    applyLook();
}

void AudioTypeFilterSwitcher::setAudioType(AudioType audioType) {
    if (selected_ == audioType) return;
    selected_ = audioType;
    applyLook();
}

void AudioTypeFilterSwitcher::setEndRadius(int radius) {
    if (endRadius_ == radius) return;
    endRadius_ = radius;
    applyLook();
}

void AudioTypeFilterSwitcher::applyLook() {
    const ColorScheme& colors = BuildContextX::colorScheme();
    const AudioType types[] = {AudioType::local, AudioType::radio, AudioType::podcast};
    // The end is on the left in a right-to-left layout.
    const QString endCorners =
        isRightToLeft() ? u"border-top-left-radius: %1px; border-bottom-left-radius: %1px;"_s
                        : u"border-top-right-radius: %1px; border-bottom-right-radius: %1px;"_s;
    for (int i = 0; i < 3; ++i) {
        const bool selected = types[i] == selected_;
        QToolButton* button = buttons_.at(i);
        button->setCheckable(true);
        button->setChecked(selected);
        button->setIcon(selected ? selectedIconData(types[i]) : iconData(types[i]));
        // The application's minimum for tool buttons (40) would make them taller than the
        // field that holds them.
        QString css =
            u"border: none; border-radius: 0; padding: 0; min-width: 32px; max-width: 32px; "
            "min-height: 32px; max-height: 32px;"_s;
        // Must follow the base rule, since the corner properties override its border-radius of 0.
        // Both %1 marks take the same number: a radius of 16 in a left-to-right layout rounds the
        // top right and bottom right corners of the podcast button by 16px. A radius of 0 keeps it
        // square.
        if (i == 2 && endRadius_ > 0) css += u' ' + endCorners.arg(endRadius_);
        if (selected)
            css += u" background: %1; color: %2;"_s.arg(colors.primary.name(),
                                                        colors.onPrimary.name());
        button->setStyleSheet(u"QToolButton { "_s + css + u" }"_s);
    }
}

// Static, with the scope passed in, so the same choice can be made without a switcher at hand. The
// caller doesn't wait for the search.
void AudioTypeFilterSwitcher::choose(StateScope& scope, AudioType audioType) {
    detachLogged(scope.read(searchManagerProvider).chooseAudioType(audioType),
                 u"AudioTypeFilterSwitcher"_s);
}
