/*
 * Builds the failed form of a podcast page once, in the constructor: a bar, a header and an error
 * body laid out together. The retry goes through the feed's episodes manager, so the widget keeps
 * no reload state of its own, and its owner has to replace it when that manager's state changes.
 */
#include "podcasts/view/podcast_error_page.h"

#include "common/data/retry_capsule.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "podcasts/data/podcast_failed_exception.h"
#include "podcasts/manager/episodes_manager.h"
#include "podcasts/manager/podcast_episode_download_manager.h"
#include "podcasts/view/podcast_page_header.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Finds the type of the error by rethrowing it, since an exception_ptr can't be inspected
// directly. A null pointer skips the throw and gives false, and so does an exception of another
// type; nothing leaves the function.
bool podcastErrorIsFeedFailure(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const PodcastFailedException&) {
        return true;
    } catch (...) {
    }
    return false;
}

}  // namespace

PodcastErrorPage::PodcastErrorPage(StateScope& scope, std::exception_ptr error, QString stackTrace,
                                   const QString& feedUrl, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"podcastErrorPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HeaderBar(scope, nullptr, {}, true, true, this));
    header_ = new PodcastPageHeader(scope, feedUrl, AppLocalizations::of().oopsSomethingWentWrong(),
                                    true);
    RetryCapsule capsule;
    capsule.id = feedUrl;
    capsule.attempt = 1;
    capsule.autoRetry = true;
    capsule.stepSeconds = 5;
    capsule.maxSeconds = 60;
    // Holds the scope's address and a copy of the URL instead of the page, so a retry doesn't
    // depend on the page's lifetime; the scope has to outlive the callback.
    capsule.onRetry = [scope = &scope, feedUrl] {
        detachLogged(scope->read(episodesManagerProvider(feedUrl)).refresh(),
                     u"PodcastErrorPage"_s);
    };
    // A feed that failed to load is reported by the loader already.
    const bool logError = !podcastErrorIsFeedFailure(error);
    body_ = new ErrorRetryBody(scope, error, capsule, std::nullopt, std::move(stackTrace),
                               std::nullopt, logError, true);
    column->addWidget(new AdaptiveMultiLayoutBody(header_, nullptr, body_, nullptr, nullptr, this),
                      1);
}
