/*
 * Builds a tool button whose menu has a row for each audio source. A chosen row goes to the
 * switcher, not to the button's own icon, so the owner must call setAudioType when the source
 * changes.
 */
#include "search/view/audio_type_filter_bottom_sheet_button.h"

#include "common/data/audio_type_icons.h"
#include "common/data/audio_type_l10n.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "search/view/audio_type_filter_switcher.h"

#include <QMenu>

using namespace Qt::StringLiterals;

AudioTypeFilterBottomSheetButton::AudioTypeFilterBottomSheetButton(StateScope& scope,
                                                                   QWidget* parent)
    : QToolButton(parent), sheet_(new QMenu(this)) {
    setObjectName(u"audioTypeFilterBottomSheetButton"_s);
    setIconSize(QSize(20, 20));
    setAutoRaise(true);
    const AppLocalizations& l10n = AppLocalizations::of();
    for (AudioType type : {AudioType::local, AudioType::radio, AudioType::podcast}) {
        QAction* row =
            sheet_->addAction(iconData(type), l10n.search() + u": "_s + localize(type, l10n));
        // The row keeps a pointer to the scope, which must outlive the button.
        connect(row, &QAction::triggered, this,
                [scope = &scope, type] { AudioTypeFilterSwitcher::choose(*scope, type); });
    }
    WidgetX::keepPopupInWindow(sheet_, this);
    // The position is worked out at each click, since the button may have moved.
    connect(this, &QToolButton::clicked, this,
            [this] { sheet_->popup(mapToGlobal(rect().bottomLeft())); });
}

// Changes the icon only and starts no search.
void AudioTypeFilterBottomSheetButton::setAudioType(AudioType audioType) {
    setIcon(iconData(audioType));
}
