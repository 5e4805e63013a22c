/*
 * Logs an error and builds its display, all in the constructor: a centred column with the
 * localized message and, if there is a retry callback, a set of buttons below it. Each button acts
 * through its own click handler, and nothing here changes the layout afterwards. The log gets the
 * error's text form and trace, while the page shows only the localized message.
 */
#include "common/view/controls/error_body.h"

#include "common/view/controls/error_report_button.h"
#include "common/view/icons/iconz.h"
#include "common/view/icons/themed_icon.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "platform/logger.h"
#include "platform/service_registry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ErrorBody::ErrorBody(ServiceRegistry& services, std::exception_ptr error, QString stackTrace,
                     std::function<void()> onRetry, bool addQuitButton, QWidget* parent)
    : QWidget(parent) {
    Logger::e(ObjectX::textForm(error) + u" \n StackTrace: "_s + stackTrace, u"ErrorPage"_s,
              stackTrace);
    const ThemeData& theme = ThemeController::current();
    const auto& l10n = AppLocalizations::of();
    message_ = ObjectX::localizedErrorMessage(error, l10n);

    auto* outer = new QHBoxLayout(this);
    outer->addStretch();
    auto* column = new QWidget(this);
    // Less the margins of 20 this leaves 310 for the message, which wraps, and room for the
    // buttons of 250.
    column->setFixedWidth(350);
    outer->addWidget(column);
    outer->addStretch();
    auto* col = new QVBoxLayout(column);
    col->setContentsMargins(20, 20, 20, 20);
    col->setSpacing(10);
    col->addStretch();
    QLabel* label = WidgetX::plainLabel(message_, column);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // No colour of its own: the palette's on-surface text follows a change of look.
    WidgetX::applyTextStyle(label, theme.textTheme.headlineSmall.copyWith({}, {}, QColor()));
    col->addWidget(label);
    // The report and quit buttons depend on this too: without a retry callback no button is made,
    // whatever addQuitButton says.
    if (onRetry) {
        col->addSpacing(30);
        auto* retry = new QPushButton(l10n.tryReconnect(), column);
        // On the button's primary ground: its colour flips with a switch of look.
        ThemedIcon::bind(
            retry, [] { return Iconz::verdel(0xE268); },
            [] { return ThemeController::current().elevatedButtonForeground; });
        retry->setProperty("variant", u"elevated"_s);
        // The handler holds its own copy of the callback, since the parameter is gone once the
        // constructor returns.
        connect(retry, &QPushButton::clicked, this, [onRetry] { onRetry(); });
        auto* report = new ErrorReportButton(error, stackTrace, column);
        buttons_ << retry << report;
        if (addQuitButton) {
            auto* quit =
                new QPushButton(Iconz::icon(Iconz::verdel(0xE0A3)), l10n.closeApp(), column);
            quit->setProperty("variant", u"outlined"_s);
            // Keeps a pointer to the registry, not a copy, so the registry must outlive this
            // widget.
            connect(quit, &QPushButton::clicked, this, [services = &services] {
                const auto* quitter = services->peek<Quitter>();
                // An entry whose function is empty counts as none and leads to the plain exit.
                if (quitter && quitter->quit)
                    quitter->quit();
                else
                    QCoreApplication::exit(0);
            });
            buttons_ << quit;
        }
        // The buttons appear in the order they were added: retry, report, then quit.
        for (QWidget* b : buttons_) {
            b->setFixedWidth(250);
            col->addWidget(b, 0, Qt::AlignHCenter);
        }
    }
    col->addStretch();
}
