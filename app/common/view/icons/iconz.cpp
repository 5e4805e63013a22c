#include "common/view/icons/iconz.h"

#include "common/view/icons/icon_renderer.h"
#include "common/view/theme/theme_controller.h"
#include "platform/service_registry.h"
#include "settings/service/settings_service.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

Iconz::IndexSource& indexSource() {
    static Iconz::IndexSource source;
    return source;
}

IconData pick(char16_t cp, const char16_t* apple, const char16_t* material, MaterialStyle style) {
    return IconData{Iconz::iconSet(), cp, QString::fromUtf16(apple), QString::fromUtf16(material),
                    style};
}

}  // namespace

int Iconz::iconSetIndex() {
    std::optional<int> stored;
    if (indexSource()) {
        stored = indexSource()();
    } else if (ServiceRegistry::instance().isRegistered<SettingsService>()) {
        try {
            if (auto v = ServiceRegistry::instance().get<SettingsService>()->getInt(u"iconSetIndex"_s))
                stored = static_cast<int>(*v);
        } catch (...) {
            // Icons never fail: an unreadable setting means the default set.
        }
    }
    return stored.value_or(1);
}

IconSet Iconz::iconSet() {
    const int index = iconSetIndex();
    if (index == 0) return IconSet::verdel;
    if (index == 1) return IconSet::appleStyle;
    return IconSet::material;
}

void Iconz::setIndexSourceForTest(IndexSource source) { indexSource() = std::move(source); }

#define TAVELUNE_ICONZ_DEFINE(getter, cp, apple, material, style)                               \
    IconData Iconz::getter() { return pick(cp, u"" apple, u"" material, MaterialStyle::style); }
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

IconData Iconz::verdel(char16_t codePoint) {
    struct Row {
        char16_t cp;
        const char16_t* apple;
        const char16_t* material;
        MaterialStyle style;
    };
    static const Row rows[] = {
#define TAVELUNE_ICONZ_ROW(getter, cp, apple, material, style) {cp, u"" apple, u"" material, MaterialStyle::style},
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
    const qreal dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QIcon icon;
    icon.addPixmap(pixmap(data, size, color, dpr));
    if (dpr != 1.0) icon.addPixmap(pixmap(data, size, color, 1.0));
    // Disabled icons keep the shape at lower opacity instead of Qt's grey emboss.
    const QColor base = color.isValid() ? color : ThemeController::current().iconColor;
    QColor disabled = base;
    disabled.setAlphaF(base.alphaF() * 0.45);
    icon.addPixmap(pixmap(data, size, disabled, dpr), QIcon::Disabled);
    return icon;
}
