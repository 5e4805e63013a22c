#pragma once

#include "extensions/localized_error.h"

#include <QString>

#include <stdexcept>

// A playlist cannot be created or renamed with this name. Thrown on the database thread, where
// no catalogue is read: the reason is worded where it is shown.
class PlaylistNameException : public std::runtime_error, public LocalizedError {
public:
    enum class Reason {
        empty,
        // The name of a fixed page, which the side panel and the router would mistake for it.
        pageName,
        exists,
        // The id of a pinned album, which names that album's page.
        pinnedAlbumId,
    };
    PlaylistNameException(Reason reason, const QString& name);

    Reason reason() const { return reason_; }
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    Reason reason_;
    QString name_;
};
