/*
 * Checks how an icon role turns into a glyph and then into pixels. An index source in the shared
 * registry picks one of three sets, and the getters consult it when called, so a test sets the
 * index first and asks for the icon afterwards. The drawing tests render the result and count
 * pixels, with the renderer's own answer telling whether a set has the glyph itself.
 */
#include "common/view/icons/icon_renderer.h"
#include "common/view/icons/iconz.h"
#include "platform/service_registry.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

class IconzTest : public ::testing::Test {
protected:
    // The registry is shared by the whole program, so a source left behind would decide the icons
    // of later tests.
    void TearDown() override { ServiceRegistry::instance().remove<Iconz::IndexSource>(); }
    static void useIndex(std::optional<int> index) {
        ServiceRegistry::instance().registerInstance(
            std::make_shared<Iconz::IndexSource>([index] { return index; }));
    }
};

// No setting gives the apple style set and 0 the verdel set.
TEST_F(IconzTest, TheSettingPicksTheSetAtEveryCall) {
    useIndex(std::nullopt);
    EXPECT_EQ(Iconz::goBack().set, IconSet::appleStyle);
    EXPECT_EQ(Iconz::goBack().glyphName(), QStringLiteral("back"));

    useIndex(0);
    EXPECT_EQ(Iconz::podcast().set, IconSet::verdel);
    EXPECT_EQ(Iconz::podcast().codePoint, 58027);

    // 2 is the index of the material set; 7 and -1 are out of range and end up there too, instead
    // of failing.
    for (int index : {2, 7, -1}) {
        useIndex(index);
        const IconData icon = Iconz::podcast();
        EXPECT_EQ(icon.set, IconSet::material);
        EXPECT_EQ(icon.glyphName(), QStringLiteral("podcasts"));
        EXPECT_EQ(icon.style, MaterialStyle::outlined);
    }
}

// Roles that share a glyph in one set may differ in another, so they must not be merged into one
// getter.
TEST_F(IconzTest, SharedGlyphsStaySeparateRoles) {
    useIndex(0);
    EXPECT_EQ(Iconz::plus().codePoint, 0xE29F);
    EXPECT_EQ(Iconz::addToLibrary().codePoint, 0xE29F);
    EXPECT_EQ(Iconz::createPlaylist().codePoint, 0xE29F);
    useIndex(1);
    for (auto getter :
         {&Iconz::download, &Iconz::downloadFilled, &Iconz::exportIcon, &Iconz::fullWindowExit})
        EXPECT_EQ(getter().glyphName(), QStringLiteral("down_arrow"));
    // Here the two roles part, although they have the same code point under index 0.
    useIndex(2);
    EXPECT_NE(Iconz::createPlaylist().glyphName(), Iconz::plus().glyphName());
}

// Every role draws in each set from that set's own asset (no fall-back), tinted as asked.
TEST_F(IconzTest, EveryGetterDrawsInEverySet) {
    // The number has to be raised along with the table when a role is added.
    ASSERT_EQ(Iconz::all().size(), 81u);
    // Without the font files the glyphs would fail one by one, so the test stops here with a hint.
    ASSERT_FALSE(IconRenderer::appleStyleFontFile().isEmpty()) << "run scripts/setup";
    ASSERT_FALSE(IconRenderer::materialFontFile().isEmpty()) << "run scripts/setup";
    const QColor tint(0xFF2266AAu);
    for (int index : {0, 1, 2}) {
        useIndex(index);
        for (const auto& [name, getter] : Iconz::all()) {
            const IconData icon = getter();
            // Asked separately because pixmap() falls back to another set, and its picture alone
            // would hide a missing glyph.
            EXPECT_TRUE(IconRenderer::canDraw(icon)) << name << " in set " << index;
            const QImage image = Iconz::pixmap(icon, 24, tint).toImage();
            int opaque = 0;
            bool tinted = true;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    // Counts clearly visible pixels, while the colour is compared just where a
                    // pixel is fully opaque, since soft edges may be rounded.
                    if (qAlpha(p) > 100) ++opaque;
                    if (qAlpha(p) == 255)
                        tinted = tinted && (p & 0xFFFFFF) == (tint.rgb() & 0xFFFFFF);
                }
            EXPECT_GT(opaque, 4) << name << " in set " << index;
            EXPECT_TRUE(tinted) << name << " in set " << index;
        }
    }
}

TEST_F(IconzTest, AMissingAssetFallsBackToAnotherSet) {
    useIndex(1);
    IconData broken = Iconz::heart();
    // Spoils the name that this set draws by and leaves the other sets' data in place for the
    // fall-back.
    broken.appleName = QStringLiteral("no_such_glyph");
    EXPECT_FALSE(IconRenderer::canDraw(broken));
    const QImage image = Iconz::pixmap(broken, 24, Qt::black).toImage();
    int opaque = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(opaque, 10);
}

TEST_F(IconzTest, TheDesktopFamilyCanBeAskedForDirectly) {
    useIndex(2);
    const IconData refresh = Iconz::verdel(0xE268);
    EXPECT_EQ(refresh.set, IconSet::verdel);
    // The name for the material set is filled in from the code point, so an icon asked for in this
    // way still has a fall-back. The index 2 set above does not change its set.
    EXPECT_EQ(refresh.materialName, QStringLiteral("refresh"));
    EXPECT_TRUE(IconRenderer::canDraw(refresh));
}

}  // namespace
