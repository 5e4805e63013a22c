/*
 * Checks the colour model from the bottom up against fixed reference numbers: the viewing
 * conditions, the CAM16 values computed under them, the conversion between HCT and ARGB, and
 * finally whole schemes built from a blue seed. A failure in an early test therefore tends to
 * explain those in later ones. Colours that pass through the solver are compared with a small
 * tolerance per channel, because rounding to 8 bits may move a channel by a step.
 */
#include "common/util/color/cam16.h"
#include "common/util/color/hct.h"
#include "common/util/color/scheme_tonal_spot.h"
#include "common/util/color/viewing_conditions.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

::testing::AssertionResult channelsNear(QRgb expected, QRgb actual, int tolerance = 1) {
    // The differences are signed ints, so a channel that is too high does not wrap around. Alpha
    // is left out: with the default tolerance, 555992 and 565992 match whatever their alpha.
    const int d[] = {qRed(expected) - qRed(actual), qGreen(expected) - qGreen(actual),
                     qBlue(expected) - qBlue(actual)};
    for (int x : d)
        if (std::abs(x) > tolerance) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "expected %08X, got %08X", expected, actual);
            // The first channel outside the tolerance ends the check; the message shows both
            // colours whole, so the other channels can be compared too.
            return ::testing::AssertionFailure() << buf;
        }
    return ::testing::AssertionSuccess();
}

TEST(ColorModel, StandardViewingConditionsMatchThePublishedConstants) {
    const auto& vc = ViewingConditions::standard();
    EXPECT_NEAR(vc.n, 0.184, 0.001);
    EXPECT_NEAR(vc.aw, 29.980, 0.001);
    EXPECT_NEAR(vc.nbb, 1.016, 0.001);
    // The tolerance is far tighter here because 0.69 is the exact value, while the neighbouring
    // numbers are rounded to three places.
    EXPECT_NEAR(vc.c, 0.69, 1e-9);
    EXPECT_NEAR(vc.rgbD[0], 1.021, 0.001);
    EXPECT_NEAR(vc.rgbD[1], 0.986, 0.001);
    EXPECT_NEAR(vc.rgbD[2], 0.933, 0.001);
    EXPECT_NEAR(vc.fl, 0.388, 0.001);
    EXPECT_NEAR(vc.flRoot, 0.789, 0.001);
    EXPECT_NEAR(vc.z, 1.909, 0.001);
}

TEST(ColorModel, Cam16OfPrimaryColoursMatchesPublishedValues) {
    struct Case {
        QRgb argb;
        double hue, chroma, j;
    };
    // White keeps a chroma of 2.869 under these conditions, so a neutral colour cannot be
    // recognised by a chroma of zero. Black is zero in all three values.
    const Case cases[] = {{0xFFFF0000, 27.408, 113.357, 46.445},
                          {0xFF00FF00, 142.139, 108.410, 79.331},
                          {0xFF0000FF, 282.788, 87.230, 25.465},
                          {0xFFFFFFFF, 209.492, 2.869, 100.0},
                          {0xFF000000, 0.0, 0.0, 0.0}};
    for (const auto& c : cases) {
        const Cam16 cam = Cam16::fromArgb(c.argb);
        EXPECT_NEAR(cam.hue, c.hue, 0.001) << std::hex << c.argb;
        EXPECT_NEAR(cam.chroma, c.chroma, 0.001) << std::hex << c.argb;
        EXPECT_NEAR(cam.j, c.j, 0.001) << std::hex << c.argb;
    }
    // HCT takes its tone from a different lightness scale than CAM16's j: the same blue has a tone
    // of 32.302 but a j of 25.465.
    EXPECT_NEAR(Hct::fromArgb(0xFF0000FF).tone(), 32.302, 0.001);
}

TEST(ColorModel, HctRoundTripsGamutColoursAndClampsChromaAtTheGamutEdge) {
    for (QRgb argb : {0xFF6750A4u, 0xFFED3C63u, 0xFF123456u, 0xFFFFEB3Bu, 0xFF808080u}) {
        const Hct h = Hct::fromArgb(argb);
        // The three values are computed from a colour that exists in the gamut, so the solver has
        // no reason to reduce the chroma and must return to the start within one step per channel.
        EXPECT_TRUE(channelsNear(argb, Hct::solveToArgb(h.hue(), h.chroma(), h.tone())));
    }
    // Blue at tone 90 holds far less chroma than asked: tone stays, chroma drops to the edge.
    const Hct clamped = Hct::from(282.788, 87.230, 90.0);
    EXPECT_TRUE(channelsNear(0xFFE0E0FF, clamped.toArgb()));
    EXPECT_NEAR(clamped.tone(), 90.0, 0.2);
    EXPECT_LT(clamped.chroma(), 20.0);
    // Out-of-range tones give black and white.
    EXPECT_EQ(Hct::solveToArgb(120, 50, 0), 0xFF000000u);
    // At tones 0 and 100 the hue of 120 and the chroma of 50 have no effect, so these results are
    // compared exactly.
    EXPECT_EQ(Hct::solveToArgb(120, 50, 100), 0xFFFFFFFFu);
}

TEST(ColorModel, TonalSpotSchemeOfBlueMatchesPublishedVectors) {
    // The second argument selects the dark scheme. The seed supplies mainly its hue: pure blue
    // gives the muted primary 555992.
    const ColorScheme light = SchemeTonalSpot::build(0xFF0000FF, false);
    EXPECT_TRUE(channelsNear(0xFF555992, light.primary.rgb()));
    EXPECT_TRUE(channelsNear(0xFFFFFFFF, light.onPrimary.rgb()));
    EXPECT_TRUE(channelsNear(0xFFE0E0FF, light.primaryContainer.rgb()));
    EXPECT_TRUE(channelsNear(0xFF11144B, light.onPrimaryContainer.rgb()));
    EXPECT_TRUE(channelsNear(0xFFFBF8FF, light.surface.rgb()));
    EXPECT_TRUE(channelsNear(0xFF1B1B21, light.onSurface.rgb()));
    EXPECT_TRUE(channelsNear(0xFF303036, light.inverseSurface.rgb()));
    EXPECT_TRUE(channelsNear(0xFFF2EFF7, light.onInverseSurface.rgb()));
    EXPECT_TRUE(channelsNear(0xFFC7C5D0, light.outlineVariant.rgb()));

    const ColorScheme dark = SchemeTonalSpot::build(0xFF0000FF, true);
    EXPECT_TRUE(channelsNear(0xFFBEC2FF, dark.primary.rgb()));
    EXPECT_TRUE(channelsNear(0xFF3E4278, dark.primaryContainer.rgb()));
    // Light and dark draw on the same tones in swapped roles: E0E0FF was the container's fill in
    // the light scheme and is the text on it here.
    EXPECT_TRUE(channelsNear(0xFFE0E0FF, dark.onPrimaryContainer.rgb()));
    EXPECT_TRUE(channelsNear(0xFF131318, dark.surface.rgb()));
    EXPECT_TRUE(channelsNear(0xFFE4E1E9, dark.onSurface.rgb()));
    EXPECT_TRUE(channelsNear(0xFF303036, dark.onInverseSurface.rgb()));
    EXPECT_TRUE(channelsNear(0xFF46464F, dark.outlineVariant.rgb()));
    EXPECT_TRUE(channelsNear(0xFF690005, dark.onError.rgb()));
}

TEST(ColorModel, SeedAlphaIsIgnored) {
    // Compares the complete schemes for equality, so a half transparent seed must not alter a
    // single role.
    EXPECT_EQ(SchemeTonalSpot::build(0x800000FF, false), SchemeTonalSpot::build(0xFF0000FF, false));
}

}  // namespace
