#pragma once

#include "common/data/search_type.h"
#include "common/navigation/play_anywhere_param.h"

#include <QString>

#include <functional>

class QWidget;
class StateScope;

// Where the library views go: the album, artist, genre and playlist pages pushed under their
// page ids, the fixed pages by id, and play-anywhere; all through the routing manager of the
// scope given.
class LibraryNavigation {
public:
    using Builder = std::function<QWidget*()>;

    static void openAlbum(StateScope& scope, qint64 albumId);
    static void openArtist(StateScope& scope, const QString& artist);
    static void openGenre(StateScope& scope, const QString& genre);
    static void openPlaylist(StateScope& scope, const QString& name);
    // A page of the side panel ("likedAudios", "searchPageId", ...), without a builder.
    static void openPage(StateScope& scope, const QString& pageId);
    // Looks the album of a title up by its name and artist and opens it; "Nothing found" as a
    // toast over `context` when the title lacks either or there is no such album.
    static void openAlbumOf(StateScope& scope, const std::optional<QString>& album,
                            const std::optional<QString>& artist, QWidget* context);
    static void playAnywhere(StateScope& scope, const PlayAnywhereParam& param);

    // Opens the search page searching the library by `searchType` with the query it holds.
    static void searchLibrary(StateScope& scope, SearchType searchType);
    // Opens the search page on the library's titles; a search already on the library keeps
    // its type and query.
    static void searchLibraryTitlesUnlessLocal(StateScope& scope);
    // Opens the search page on the stations tagged with the genre, in lower case as the
    // directory writes its tags.
    static void searchStationsOfGenre(StateScope& scope, const QString& genre);

    static void push(StateScope& scope, const QString& pageId, Builder builder);
};
