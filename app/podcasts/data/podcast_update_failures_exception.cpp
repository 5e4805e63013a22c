/*
 * Builds one numbered list of failing feeds in two forms: plain text for what(), fixed at
 * construction, and translated text made anew at each localizedMessage call.
 */
#include "podcasts/data/podcast_update_failures_exception.h"

#include "extensions/object_x.h"
#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {

// A null l10n selects the untranslated reasons. Each entry starts with its own line break, so the
// caller's heading needs none: a first feed without a name gives "\n1. <feedUrl>: <reason>".
QString podcastUpdateFailureList(const QList<PodcastUpdateFailure>& failures,
                                 const AppLocalizations* l10n) {
    QString list;
    for (qsizetype i = 0; i < failures.size(); ++i) {
        const PodcastUpdateFailure& f = failures.at(i);
        const QString reason =
            l10n ? ObjectX::localizedErrorMessage(f.error, *l10n) : ObjectX::textForm(f.error);
        list += u"\n"_s + QString::number(i + 1) + u". "_s +
                (f.name.isEmpty() ? f.feedUrl : f.name) + u": "_s + reason;
    }
    return list;
}

}  // namespace

// The base class is initialized before the members, so the list is read here before failures_
// takes it over by move.
PodcastUpdateFailuresException::PodcastUpdateFailuresException(QList<PodcastUpdateFailure> failures,
                                                               QMap<QString, QList<Audio>> updates)
    : std::runtime_error(
          (u"Checking for updates failed for:"_s + podcastUpdateFailureList(failures, nullptr))
              .toStdString()),
      failures_(std::move(failures)),
      updates_(std::move(updates)) {}

QString PodcastUpdateFailuresException::localizedMessage(const AppLocalizations& l10n) const {
    return l10n.checkForUpdatesFailedFor() + podcastUpdateFailureList(failures_, &l10n);
}
