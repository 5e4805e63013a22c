#include "local_audio/view/local_audio_control_panel.h"

#include "l10n/app_localizations.h"
#include "local_audio/view/local_audio_page_rules.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

LocalAudioControlPanel::LocalAudioControlPanel(LocalAudioView selected,
                                               std::function<void(int)> onSelected, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    setObjectName(u"localAudioControlPanel"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    group_->setExclusive(true);
    const auto& l10n = AppLocalizations::of();
    for (int i = 0; i <= int(LocalAudioView::playlists); ++i) {
        auto* chip = new QPushButton(localAudioViewLabel(LocalAudioView(i), l10n), this);
        chip->setObjectName(u"chip%1"_s.arg(i));
        chip->setCheckable(true);
        chip->setChecked(LocalAudioView(i) == selected);
        chip->setEnabled(bool(onSelected));
        chip->setCursor(Qt::PointingHandCursor);
        group_->addButton(chip, i);
        row->addWidget(chip);
    }
    if (onSelected)
        connect(group_, &QButtonGroup::idClicked, this, [onSelected](int id) { onSelected(id); });
}

QList<QPushButton*> LocalAudioControlPanel::chips() const {
    QList<QPushButton*> out;
    for (auto* b : group_->buttons()) out << static_cast<QPushButton*>(b);
    return out;
}
