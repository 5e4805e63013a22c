#pragma once

// The entries of a history tile's menu, in menu order.
enum class RadioHistoryTileOption { streamprovider, showMetadata, ignoreTitle };
