/*
 * Words the refusal of a playlist name twice: in English while the exception is built, which
 * becomes what(), and from the catalogue only when localizedMessage is called. Both switches list
 * the same four reasons, so a new reason needs a text in each.
 */
#include "local_audio/data/playlist_name_exception.h"

#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

namespace {

// The log's text, in English.
QString playlistNameReason(PlaylistNameException::Reason reason, const QString& name) {
    switch (reason) {
        case PlaylistNameException::Reason::empty:
            return u"A playlist needs a name."_s;
        case PlaylistNameException::Reason::pageName:
            return u"\"%1\" is the name of a page and cannot name a playlist."_s.arg(name);
        case PlaylistNameException::Reason::exists:
            return u"A playlist named \"%1\" already exists."_s.arg(name);
        case PlaylistNameException::Reason::pinnedAlbumId:
            return u"\"%1\" is the id of a pinned album and cannot name a playlist."_s.arg(name);
    }
    return {};
}

}  // namespace

// The base is initialised before the members, so the text is built from the parameters; reason_
// and name_ are not set yet.
PlaylistNameException::PlaylistNameException(Reason reason, const QString& name)
    : std::runtime_error(playlistNameReason(reason, name).toStdString()),
      reason_(reason),
      name_(name) {}

QString PlaylistNameException::localizedMessage(const AppLocalizations& l10n) const {
    switch (reason_) {
        case Reason::empty:
            return l10n.playlistNeedsAName();
        case Reason::pageName:
            return l10n.playlistNameIsAPage(name_);
        case Reason::exists:
            return l10n.playlistNameExists(name_);
        case Reason::pinnedAlbumId:
            return l10n.playlistNameIsAPinnedAlbum(name_);
    }
    // Reached only by a value outside the enumeration; toStdString wrote UTF-8, so it is decoded
    // as such.
    return QString::fromUtf8(what());
}
