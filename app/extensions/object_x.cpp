#include "extensions/object_x.h"

#include "extensions/localized_error.h"
#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

QString ObjectX::textForm(const std::exception_ptr& error) {
    if (!error) return u"null"_s;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

QString ObjectX::localizedErrorMessage(const std::exception_ptr& error, const AppLocalizations& l10n) {
    if (!error) return textForm(error);
    try {
        std::rethrow_exception(error);
    } catch (const LocalizedError& e) {
        try {
            return e.localizedMessage(l10n);
        } catch (...) {
        }
    } catch (...) {
    }
    return textForm(error);
}

QString ObjectX::localizedErrorMessage(const std::exception_ptr& error) {
    try {
        return localizedErrorMessage(error, AppLocalizations::of());
    } catch (...) {
        return textForm(error);
    }
}
