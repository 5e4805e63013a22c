#pragma once

#include <QString>

#include <exception>

class AppLocalizations;

// The text shown to the user for any error: the error's own localized sentence when it has
// one (LocalizedError); for an HttpRequestException caused by a socket failure, that the app
// cannot connect to its host; for a bare SocketException, that the hosts could not be looked
// up; else its text form. Never throws.
class ObjectX {
public:
    static QString localizedErrorMessage(const std::exception_ptr& error,
                                         const AppLocalizations& l10n);
    static QString localizedErrorMessage(const std::exception_ptr& error);
    // The text form: what() of a standard exception, "null" for none.
    static QString textForm(const std::exception_ptr& error);
    // Whether the error is an E (or derived from it); false for none.
    template <typename E>
    static bool holds(const std::exception_ptr& error) {
        if (!error) return false;
        try {
            std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    }
};
