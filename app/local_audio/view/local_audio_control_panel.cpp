/*
 * Builds one label and one selected flag for each tab, in parallel lists, and hands both to the
 * shared panel together with the caller's action. The panel's chips are kept so that callers can
 * reach them by tab index.
 */
#include "local_audio/view/local_audio_control_panel.h"

#include "common/view/cards/common_control_panel.h"
#include "l10n/app_localizations.h"
#include "local_audio/view/local_audio_page_rules.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

LocalAudioControlPanel::LocalAudioControlPanel(LocalAudioView selected,
                                               std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"localAudioControlPanel"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const auto& l10n = AppLocalizations::of();
    QList<QWidget*> labels;
    QList<bool> isSelected;
    // Counts through the enum's numeric values, so playlists has to stay the last one: a view
    // numbered after it would get no chip.
    for (int i = 0; i <= int(LocalAudioView::playlists); ++i) {
        labels << new QLabel(localAudioViewLabel(LocalAudioView(i), l10n));
        isSelected << (LocalAudioView(i) == selected);
    }
    auto* panel = new CommonControlPanel(labels, isSelected, std::move(onSelected), this);
    chips_ = panel->chips();
    row->addWidget(panel);
}

QList<QAbstractButton*> LocalAudioControlPanel::chips() const {
    return chips_;
}
