#pragma once

// Where a player view is drawn: the bottom bar or the full-window player.
enum class PlayerPosition { bottom, fullWindow };
