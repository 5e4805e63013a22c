/*
 * Shows an error with a retry button that follows a countdown in seconds, watched through the
 * provider for this capsule. refresh turns the seconds into the button's text and enabled state
 * and adds or removes the report button; the constructor calls it once and the watch calls it
 * afterwards. A click goes to the capsule's own callback when autoRetry is set, and otherwise to
 * the countdown's manualRetry.
 */
#include "common/view/controls/error_retry_body.h"

#include "common/view/controls/error_report_button.h"
#include "common/view/controls/no_search_result_page.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ErrorRetryBody::ErrorRetryBody(std::exception_ptr error, RetryCapsule retryCapsule,
                               std::optional<QString> message, QString stackTrace,
                               std::optional<TextStyle> textStyle, bool logError, bool sliver,
                               QWidget* parent)
    : QWidget(parent),
      error_(error),
      capsule_(std::move(retryCapsule)),
      stackTrace_(std::move(stackTrace)) {
    Q_UNUSED(sliver);
    // Logs the member because the parameter has already been moved from.
    if (logError) Logger::e(ObjectX::textForm(error), u"ErrorRetryBody"_s, stackTrace_);
    const ThemeData& theme = ThemeController::current();

    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(10);
    // The label is a child of content but is not added to its column; it is handed to the page
    // below as a part of its own.
    label_ = WidgetX::plainLabel(message.value_or(ObjectX::localizedErrorMessage(error)), content);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignHCenter);
    // By default no colour of its own: the palette's on-surface text follows a change of look.
    WidgetX::applyTextStyle(
        label_, textStyle.value_or(theme.textTheme.headlineSmall.copyWith({}, 400, QColor())));
    retryButton_ = new QPushButton(content);
    retryButton_->setProperty("variant", u"filled"_s);
    column_->addWidget(retryButton_, 0, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new NoSearchResultPage(label_, content, this));

    // Comes after the button and the column are made, because refresh uses both.
    countdown_ = StateScope::root().watch(retryManagerProvider(capsule_),
                                          [this](const int& seconds) { refresh(seconds); });
    connect(retryButton_, &QPushButton::clicked, this, [this] {
        if (capsule_.autoRetry) {
            if (capsule_.onRetry) capsule_.onRetry();
        } else if (countdown_.isActive()) {
            countdown_->manualRetry();
        }
    });
    // Gives the button its text and state for the current count, without waiting for a change.
    refresh(countdown_.state());
}

ErrorRetryBody::~ErrorRetryBody() = default;

QString ErrorRetryBody::messageText() const {
    return label_->text();
}

void ErrorRetryBody::refresh(int seconds) {
    const auto& l10n = AppLocalizations::of();
    // At 5 seconds the button is disabled and shows the countdown; at 0 it is enabled and offers a
    // plain retry.
    retryButton_->setEnabled(seconds < 1);
    retryButton_->setText(seconds != 0 ? l10n.retryngInSeconds(seconds) : l10n.retry());
    // A report is offered only where retrying is left to the user and the wait is over, so the
    // button goes away again while a new countdown runs.
    const bool offerReport = !capsule_.autoRetry && seconds == 0;
    // Repeated calls at zero keep the button that is there instead of adding another.
    if (offerReport && !reportButton_) {
        reportButton_ = new ErrorReportButton(error_, stackTrace_, retryButton_->parentWidget());
        column_->addWidget(reportButton_, 0, Qt::AlignHCenter);
    } else if (!offerReport && reportButton_) {
        delete reportButton_;
    }
}
