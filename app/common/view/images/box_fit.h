#pragma once

// How a picture is fitted into its box.
enum class BoxFit { fill, contain, cover, fitWidth, fitHeight, none, scaleDown };
