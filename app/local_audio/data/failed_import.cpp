/*
 * Words a failed import for display, using the current catalogue for all kinds but the unreadable
 * file, which falls through to its bare path.
 */
#include "local_audio/data/failed_import.h"

#include "l10n/app_localizations.h"

QString FailedImport::text() const {
    switch (kind) {
        case Kind::unreadable:
            break;
        case Kind::folderNotListed:
            return AppLocalizations::of().cannotListFolder(path, reason);
        case Kind::nameNotUtf8:
            return AppLocalizations::of().fileNameNotUtf8(path);
    }
    return path;
}
