#pragma once

#include "common/data/retry_capsule.h"
#include "common/manager/retry_manager.h"
#include "common/view/controls/error_report_button.h"
#include "common/view/theme/text_theme.h"
#include "platform/state/watch.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

// A failure with a retry countdown: the message, and a button that counts the seconds down
// ("Retryng in 5 seconds") and becomes "Retry"; a manual capsule at 0 also offers an error
// report. Watches the countdown of the capsule in the root state scope.
class ErrorRetryBody : public QWidget {
    Q_OBJECT
public:
    ErrorRetryBody(std::exception_ptr error, RetryCapsule retryCapsule,
                   std::optional<QString> message = std::nullopt, QString stackTrace = {},
                   std::optional<TextStyle> textStyle = std::nullopt, bool logError = false,
                   bool sliver = false, QWidget* parent = nullptr);
    ~ErrorRetryBody() override;

    QString messageText() const;
    QPushButton* retryButton() const { return retryButton_; }
    ErrorReportButton* reportButton() const { return reportButton_; }

private:
    void refresh(int seconds);

    std::exception_ptr error_;
    RetryCapsule capsule_;
    QString stackTrace_;
    Watch<RetryManager> countdown_;
    QLabel* label_ = nullptr;
    QPushButton* retryButton_ = nullptr;
    QPointer<ErrorReportButton> reportButton_;
    QVBoxLayout* column_ = nullptr;
};
