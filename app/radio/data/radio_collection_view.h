#pragma once

// The views of the radio page, in the order of its chips.
enum class RadioCollectionView { stations, tags, history, ignoredIcyTitles };
