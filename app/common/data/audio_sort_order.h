#pragma once

// The order of a podcast's episodes.
enum class AudioSortOrder { ascending, descending };
