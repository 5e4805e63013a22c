/*
 * Turns icon roles into data, pixmaps and icons in the set the user chose. One macro table is
 * expanded three times, into the getters, the list in all() and the rows that verdel() searches,
 * so a role added there reaches all of them. Drawing goes through Iconz::pixmap to IconRenderer.
 * An icon without a given colour gets an engine that asks for the theme's colour whenever it
 * paints, while one with a colour is rendered at once.
 */
#include "common/view/icons/iconz.h"

#include "common/data/preference_keys.h"
#include "common/view/icons/icon_renderer.h"
#include "common/view/theme/theme_controller.h"
#include "platform/service_registry.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// The set is read at this moment, so the result is a snapshot: after the setting changes, the
// getter has to be called again.
IconData pick(char16_t cp, const char16_t* apple, const char16_t* material, MaterialStyle style) {
    return IconData{Iconz::iconSet(), cp, QString::fromUtf16(apple), QString::fromUtf16(material),
                    style};
}

QColor faint(const QColor& base) {
    QColor c = base;
    // Scales the alpha the colour already has: 1.0 becomes 0.45, and 0.5 becomes 0.225.
    c.setAlphaF(base.alphaF() * 0.45);
    return c;
}

// Draws in the theme's icon colour of the moment it paints, so an icon made before a switch of
// look (the system turning dark) is not left in the old colour.
class ThemeTintedIconEngine : public QIconEngine {
public:
    ThemeTintedIconEngine(IconData data, int size) : data_(std::move(data)), size_(size) {}
    QIconEngine* clone() const override { return new ThemeTintedIconEngine(data_, size_); }
    QString key() const override { return u"tavelune-theme-tinted"_s; }
    // Never larger than asked for at creation, like an icon of pixmaps of that size.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return size.boundedTo(QSize(size_, size_));
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QColor base = ThemeController::current().iconColor;
        // `size` is taken as device pixels, hence the ratio of 1.0; paint sets the painter's ratio
        // on its own copy.
        QPixmap pm = Iconz::pixmap(data_, qMax(1, qMin(size.width(), size.height())),
                                   mode == QIcon::Disabled ? faint(base) : base, 1.0);
        return pm;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = qMin(rect.width(), rect.height());
        // A side of 16 at ratio 2 asks for 32 pixels, so the glyph stays sharp.
        QPixmap pm = pixmap(QSize(side, side) * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(QRect(rect.center() - QPoint(side / 2, side / 2), QSize(side, side)),
                            pm);
    }

private:
    IconData data_;
    int size_;
};

}  // namespace

int Iconz::iconSetIndex() {
    std::optional<int> stored;
    if (ServiceRegistry::instance().isRegistered<IndexSource>()) {
        try {
            stored = (*ServiceRegistry::instance().get<IndexSource>())();
        } catch (...) {
            // Icons never fail: an unreadable setting means the default set.
        }
    }
    // Without a registered source, or when it throws, `stored` is empty and the preference's
    // default applies.
    return stored.value_or(static_cast<int>(PreferenceKeys::iconSetIndex.defaultValue()));
}

IconSet Iconz::iconSet() {
    const int index = iconSetIndex();
    if (index == 0) return IconSet::verdel;
    if (index == 1) return IconSet::appleStyle;
    // Every index other than 0 and 1, negative ones included, counts as Material.
    return IconSet::material;
}

// The empty u"" joins the table's literal and makes it UTF-16, as pick expects.
#define TAVELUNE_ICONZ_DEFINE(getter, cp, apple, material, style)       \
    IconData Iconz::getter() {                                          \
        return pick(cp, u"" apple, u"" material, MaterialStyle::style); \
    }
TAVELUNE_ICONZ_TABLE(TAVELUNE_ICONZ_DEFINE)
#undef TAVELUNE_ICONZ_DEFINE

const std::vector<std::pair<const char*, IconData (*)()>>& Iconz::all() {
    static const std::vector<std::pair<const char*, IconData (*)()>> getters{
#define TAVELUNE_ICONZ_ENTRY(getter, cp, apple, material, style) {#getter, &Iconz::getter},
        TAVELUNE_ICONZ_TABLE(TAVELUNE_ICONZ_ENTRY)
#undef TAVELUNE_ICONZ_ENTRY
    };
    return getters;
}

// Fixed to the desktop set, whatever the user chose. A code point outside the table keeps empty
// names, so it has no other set to fall back to.
IconData Iconz::verdel(char16_t codePoint) {
    struct Row {
        char16_t cp;
        const char16_t* apple;
        const char16_t* material;
        MaterialStyle style;
    };
    static const Row rows[] = {
#define TAVELUNE_ICONZ_ROW(getter, cp, apple, material, style) \
    {cp, u"" apple, u"" material, MaterialStyle::style},
        TAVELUNE_ICONZ_TABLE(TAVELUNE_ICONZ_ROW)
#undef TAVELUNE_ICONZ_ROW
    };
    for (const Row& r : rows)
        if (r.cp == codePoint)
            return IconData{IconSet::verdel, codePoint, QString::fromUtf16(r.apple),
                            QString::fromUtf16(r.material), r.style};
    return IconData{IconSet::verdel, codePoint, {}, {}, MaterialStyle::filled};
}

QPixmap Iconz::pixmap(const IconData& data, int size, const QColor& color, qreal dpr) {
    const QColor c = color.isValid() ? color : ThemeController::current().iconColor;
    return IconRenderer::pixmap(data, size, c, dpr);
}

QIcon Iconz::icon(const IconData& data, const QColor& color, int size) {
    // The QIcon takes ownership of the engine.
    if (!color.isValid()) return QIcon(new ThemeTintedIconEngine(data, size));
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QIcon icon;
    icon.addPixmap(pixmap(data, size, color, dpr));
    // The application's ratio is the highest of its screens, so a plain pixmap is added for the
    // others.
    if (dpr != 1.0) icon.addPixmap(pixmap(data, size, color, 1.0));
    // Disabled icons keep the shape at lower opacity instead of Qt's grey emboss.
    icon.addPixmap(pixmap(data, size, faint(color), dpr), QIcon::Disabled);
    return icon;
}
