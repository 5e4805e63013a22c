#pragma once

#include "common/data/audio.h"
#include "extensions/localized_error.h"

#include <QList>
#include <QMap>
#include <QString>

#include <exception>
#include <stdexcept>

// One feed that an update check could not load.
struct PodcastUpdateFailure {
    QString feedUrl;
    // The stored podcast's name; empty when it has none.
    QString name;
    std::exception_ptr error;
};

// An update check that went on past failing feeds: the feeds it could not load, and what it
// found in the others, which the check stored and marked as usual.
class PodcastUpdateFailuresException : public std::runtime_error, public LocalizedError {
public:
    PodcastUpdateFailuresException(QList<PodcastUpdateFailure> failures,
                                   QMap<QString, QList<Audio>> updates);

    const QList<PodcastUpdateFailure>& failures() const { return failures_; }
    const QMap<QString, QList<Audio>>& updates() const { return updates_; }
    // "Checking for updates failed for:", then "1. name: reason" one a line; a feed without a
    // name is shown by its URL.
    QString localizedMessage(const AppLocalizations& l10n) const override;

private:
    QList<PodcastUpdateFailure> failures_;
    QMap<QString, QList<Audio>> updates_;
};
