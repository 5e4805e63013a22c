/*
 * Shows the liked titles by swapping one child widget inside a column that stays. The constructor
 * watches the manager and then builds once; later states arrive through the watch and call
 * rebuild(), which chooses the progress, error or titles body and replaces the one before. body_
 * remembers which kind is on screen, and rebuild() reads it back to decide whether a reload may
 * leave the error standing. A retry closes the loop: it invalidates the manager, whose new states
 * come in through the same watch.
 */
#include "local_audio/view/liked_audio_page.h"

#include "common/navigation/page_audio_type.h"
#include "common/navigation/page_ids.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/controls/progress.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/fall_back_header_image.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/tiles/local_audio_page.h"
#include "l10n/app_localizations.h"
#include "local_audio/view/library_navigation.h"
#include "platform/state/state_scope.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LikedAudioPage::LikedAudioPage(StateScope& scope, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    PageAudioType::mark(this, AudioType::local);
    setObjectName(u"likedAudioPage"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    liked_ = scope.watch(likedAudiosManagerProvider, [this] { rebuild(); });
    // The watch has to be stored first, because rebuild() reads the state through liked_.
    rebuild();
}

void LikedAudioPage::rebuild() {
    const auto& state = liked_.state();
    // A retry reloads: the error and its countdown stay until the outcome is known, so the
    // waits keep growing.
    if (state.isLoading() && body_ == Body::error && content_) return;
    // The change may have been set off from inside the old body, for instance by its retry, so it
    // is deleted later from the event loop. Hiding it at once frees its place in the column.
    if (content_) {
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    const auto& l10n = AppLocalizations::of();
    if (state.isLoading()) {
        body_ = Body::loading;
        auto* holder = new QWidget(this);
        auto* centre = new QVBoxLayout(holder);
        centre->addWidget(new Progress(holder), 0, Qt::AlignCenter);
        content_ = holder;
    } else if (state.hasError()) {
        body_ = Body::error;
        RetryCapsule capsule;
        capsule.id = PageIds::likedAudios;
        // Captures the scope's address and not the page, so the scope has to outlive the error
        // body.
        capsule.onRetry = [scope = &scope_] { scope->invalidate(likedAudiosManagerProvider); };
        capsule.attempt = 1;
        capsule.autoRetry = true;
        capsule.stepSeconds = 5;
        capsule.maxSeconds = 60;
        content_ = new ErrorRetryBody(scope_, state.error(), std::move(capsule), std::nullopt, {},
                                      std::nullopt, false, false, this);
    } else {
        body_ = Body::titles;
        // Neither loading nor failed, so a value is present; an empty list takes this branch too.
        const QList<Audio> titles = state.requireValue();
        auto* description = new QLabel(l10n.likedSongsSubtitle());
        description->setObjectName(u"likedSongsDescription"_s);
        description->setTextFormat(Qt::PlainText);
        description->setWordWrap(true);
        description->setFont(ThemeDataX::pageHeaderDescription(ThemeController::current()).font());
        LocalAudioPage::Params params;
        params.pageId = PageIds::likedAudios;
        params.audios = titles;
        params.audioPageType = AudioPageType::likedAudio;
        params.title = l10n.likedSongs();
        params.label = l10n.playlist();
        params.subTitle = l10n.titleCount(titles.size());
        params.description = description;
        auto* image = new FallBackHeaderImage(Iconz::heart());
        image->setIconSize(65);
        params.image = image;
        params.noSearchResultMessage = l10n.likedSongsSubtitle();
        params.onSubTitleTap = [scope = &scope_](const QString& artist) {
            LibraryNavigation::openArtist(*scope, artist);
        };
        content_ = new LocalAudioPage(scope_, std::move(params), this);
    }
    column_->addWidget(content_, 1);
}
