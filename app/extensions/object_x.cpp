/*
 * Chooses the user's sentence for a stored exception by rethrowing it and letting the catch
 * clauses sort it by type. Whatever yields no sentence of its own ends in the plain text form.
 */
#include "extensions/object_x.h"

#include "extensions/localized_error.h"
#include "l10n/app_localizations.h"
#include "platform/http_request_exception.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"

using namespace Qt::StringLiterals;

namespace {

// The name the installed application reports, else the product's own.
QString objectXAppName() {
    if (const PackageInfo* info = ServiceRegistry::instance().peek<PackageInfo>();
        info && !info->appName.isEmpty())
        return info->appName;
    return u"Tavelune"_s;
}

}  // namespace

QString ObjectX::textForm(const std::exception_ptr& error) {
    // Rethrowing a null pointer is undefined, so it is answered before the try.
    if (!error) return u"null"_s;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

QString ObjectX::localizedErrorMessage(const std::exception_ptr& error,
                                       const AppLocalizations& l10n) {
    if (!error) return textForm(error);
    try {
        std::rethrow_exception(error);
    } catch (const LocalizedError& e) {
        // A failure while building the sentence is swallowed here, and control falls through to
        // the text form at the end.
        try {
            return e.localizedMessage(l10n);
        } catch (...) {
        }
    } catch (const HttpRequestException& e) {
        try {
            // Without a socket cause nothing is returned here, so the exception's own text is
            // used.
            if (e.socketCause()) return l10n.appCanNotConnectToHost(objectXAppName(), e.host());
        } catch (...) {
        }
    } catch (const SocketException&) {
        try {
            return l10n.lookUpRadioBrowserHostsFailed();
        } catch (...) {
        }
    } catch (...) {
    }
    return textForm(error);
}

QString ObjectX::localizedErrorMessage(const std::exception_ptr& error) {
    try {
        // Fetching the catalogue is inside the try, so a failure there still leaves the error's
        // text.
        return localizedErrorMessage(error, AppLocalizations::of());
    } catch (...) {
        return textForm(error);
    }
}
