#pragma once

#include "common/data/search_type.h"
#include "common/navigation/play_anywhere_param.h"

#include <QString>

#include <functional>

class QWidget;

// Where the library views go: the album, artist, genre and playlist pages pushed under their
// page ids, the fixed pages by id, and play-anywhere; all through the root routing manager.
class LibraryNavigation {
public:
    using Builder = std::function<QWidget*()>;

    static void openAlbum(qint64 albumId);
    static void openArtist(const QString& artist);
    static void openGenre(const QString& genre);
    static void openPlaylist(const QString& name);
    // A page of the side panel ("likedAudios", "searchPageId", ...), without a builder.
    static void openPage(const QString& pageId);
    // Looks the album of a title up by its name and artist and opens it; "Nothing found" as a
    // toast over `context` when the title lacks either or there is no such album.
    static void openAlbumOf(const std::optional<QString>& album,
                            const std::optional<QString>& artist, QWidget* context);
    static void playAnywhere(const PlayAnywhereParam& param);

    // Opens the search page searching the library by `searchType` with the query it holds.
    static void searchLibrary(SearchType searchType);
    // Opens the search page on the library's titles; a search already on the library keeps
    // its type and query.
    static void searchLibraryTitlesUnlessLocal();
    // Opens the search page on the stations tagged with the genre, in lower case as the
    // directory writes its tags.
    static void searchStationsOfGenre(const QString& genre);

    static void push(const QString& pageId, Builder builder);
};
