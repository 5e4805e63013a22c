/*
 * Lists the picture kinds and finds their localized names, both by converting between the enum and
 * its underlying numbers.
 */
#include "local_audio/view/metadata/picture_type_x.h"

#include "l10n/picture_type_names.h"

namespace PictureTypeXs {

QList<PictureTypeX> values() {
    QList<PictureTypeX> all;
    for (int i = 0; i < count; ++i) all.append(PictureTypeX(i));
    return all;
}

QString localize(PictureTypeX type, const AppLocalizations& l10n) {
    return PictureTypeNames::localize(l10n, int(type));
}

}  // namespace PictureTypeXs
