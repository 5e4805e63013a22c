#pragma once

#include "common/data/search_type.h"

#include <QString>

class StateScope;

// Where the radio views go: the search page prepared through the search port, and station
// pages pushed under their uuid. Every search call follows the order its caller names.
class RadioNavigation {
public:
    // The search page, with its last state.
    static void openSearchPage(StateScope& scope);
    // Radio with `searchType`, a search from scratch, then the search page ("Discover").
    static void discover(StateScope& scope, SearchType searchType);
    // Radio name search with an empty query, searched from scratch, then the search page.
    static void radioNameSearch(StateScope& scope);
    // Stations by a tag of the favourite tags: the tag lower-cased, after radio and radioTag.
    static void searchFavoriteTag(StateScope& scope, const QString& tag);
    // Stations by a tag of a station: the tag as it stands, set before radio and radioTag.
    static void searchStationTag(StateScope& scope, const QString& tag);
    // The station page of `uuid`: the side panel's entry of a starred station, else a page
    // of its own.
    static void openStation(StateScope& scope, const QString& uuid, bool starred = false);
};
