#pragma once

#include <QString>

class StateScope;

// Drops the managers that hold one podcast's stored data (its episode list, short
// information and genre), so that each loads afresh when it is watched again. Used after
// the podcast's rows were deleted. Families are reached by name: one declared later under
// one of these names, keyed by the feed URL, is dropped too.
void invalidatePodcastFeedManagers(StateScope& scope, const QString& feedUrl);
