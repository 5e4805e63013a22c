#pragma once

// The repeat mode of the queue; the repeat button cycles none, loop, single.
enum class RepeatMode { none, single, loop };
