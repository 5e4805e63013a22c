/*
 * Builds the row of two filter chips and turns taps into changes of two state managers. The
 * constructor takes the filter values and the running check as plain arguments and does not watch
 * the managers itself. A tap goes through the static tap(), which reads the current values from
 * the root scope, so it acts on the state at that moment and not on the values the panel was built
 * with.
 */
#include "podcasts/view/podcast_collection_control_panel.h"

#include "common/view/cards/common_control_panel.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "podcasts/manager/podcast_downloads_only_manager.h"
#include "podcasts/manager/podcast_updates_only_manager.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

PodcastCollectionControlPanel::PodcastCollectionControlPanel(bool updatesOnly, bool downloadsOnly,
                                                             bool checkRunning,
                                                             std::function<void()> startCheck,
                                                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"podcastCollectionControlPanel"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    const auto& l10n = AppLocalizations::of();
    const QList<QWidget*> labels{new QLabel(l10n.newEpisodes()), new QLabel(l10n.downloadsOnly())};
    // The lambda holds its own copy of startCheck and does not capture the panel.
    auto* panel = new CommonControlPanel(
        labels, {updatesOnly, downloadsOnly}, [startCheck](int index) { tap(index, startCheck); },
        this);
    chips_ = panel->chips();
    for (QAbstractButton* chip : chips_) chip->setEnabled(!checkRunning);
    row->addWidget(panel);
}

void PodcastCollectionControlPanel::tap(int index, std::function<void()> startCheck) {
    StateScope& scope = StateScope::root();
    auto& updatesOnly = scope.read(podcastUpdatesOnlyManagerProvider);
    auto& downloadsOnly = scope.read(podcastDownloadsOnlyManagerProvider);
    // Index 0 is the new episodes filter; every other index falls through to the downloads filter.
    // With downloads on, a tap on 0 starts the check, sets updates to true and then downloads to
    // false.
    if (index == 0) {
        if (updatesOnly.state()) {
            // Switching a filter off leaves the other one as it is and starts no check.
            updatesOnly.set(false);
            return;
        }
        if (startCheck) startCheck();
        updatesOnly.set(true);
        downloadsOnly.set(false);
        return;
    }
    if (downloadsOnly.state()) {
        downloadsOnly.set(false);
        return;
    }
    downloadsOnly.set(true);
    updatesOnly.set(false);
}
