/*
 * Builds a fresh scroll area around the station's history text at every click and hands it to a
 * toast. The text is read from the metadata history manager at that moment, so titles that arrived
 * since the button was made are included. The station's title is the key the history is looked up
 * by.
 */
#include "radio/view/radio_page_copy_history_button.h"

#include "common/view/build_context_x.h"
#include "common/view/controls/copy_clipboard_content.h"
#include "common/view/icons/iconz.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "player/manager/mpv_metadata_history_manager.h"

#include <QScrollArea>

using namespace Qt::StringLiterals;

RadioPageCopyHistoryButton::RadioPageCopyHistoryButton(StateScope& scope, Audio station,
                                                       QWidget* parent)
    : QToolButton(parent), scope_(scope), station_(std::move(station)) {
    setObjectName(u"radioPageCopyHistoryButton"_s);
    setAutoRaise(true);
    setIcon(Iconz::icon(Iconz::copy()));
    setIconSize(QSize(20, 20));
    setToolTip(AppLocalizations::of().copyToClipBoard());
    connect(this, &QToolButton::clicked, this, [this] {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(u"copyHistoryScroll"_s);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A long history stops growing at 300 pixels and scrolls inside the toast.
        scroll->setMaximumHeight(300);
        scroll->setWidget(new CopyClipboardContent(historyText()));
        BuildContextX::toast(this, scroll);
    });
}

QString RadioPageCopyHistoryButton::historyText() const {
    return scope_.read(mpvMetadataHistoryManagerProvider).getHistoryList(station_.title());
}
