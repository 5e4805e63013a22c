#pragma once

#include <array>

// The CAM16 viewing conditions and the constants derived from them. The application uses only
// the standard ones: D65 white, a mid-grey background of L* 50, an average surround.
class ViewingConditions {
public:
    static const ViewingConditions& standard();

    static ViewingConditions make(double adaptingLuminance, double backgroundLstar, double surround,
                                  bool discountingIlluminant);

    double n = 0;
    double aw = 0;
    double nbb = 0;
    double ncb = 0;
    double c = 0;
    double nc = 0;
    std::array<double, 3> rgbD{};
    double fl = 0;
    double flRoot = 0;
    double z = 0;
};
