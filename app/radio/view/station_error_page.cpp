#include "radio/view/station_error_page.h"

#include "common/data/retry_capsule.h"
#include "common/view/controls/error_retry_body.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "radio/manager/radio_manager.h"
#include "radio/manager/station_manager.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

StationErrorPage::StationErrorPage(StateScope& scope, QString uuid, std::exception_ptr error,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"stationErrorPage"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RetryCapsule capsule;
    capsule.id = uuid;
    // Runs after the page may be gone: it needs nothing of it, only the scope, whose retry
    // manager calls it.
    capsule.onRetry = [scope = &scope, uuid] {
        // A failed connection stays failed until something reconnects: without this every
        // automatic retry would only meet the old error again.
        auto& radio = scope->read(radioManagerProvider);
        if (radio.state().hasError()) detachLogged(radio.reconnect(), u"StationErrorPage"_s);
        scope->invalidate(stationManagerProvider(uuid));
    };
    capsule.attempt = 1;
    capsule.autoRetry = true;
    capsule.stepSeconds = 5;
    capsule.maxSeconds = 60;
    body_ = new ErrorRetryBody(scope, std::move(error), std::move(capsule), std::nullopt, {},
                               std::nullopt, false, false, this);
    layout->addWidget(body_);
}
