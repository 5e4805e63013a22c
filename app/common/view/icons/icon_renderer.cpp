/*
 * Turns an icon role into a tinted pixmap. A request goes from the pixmap cache to drawOwn, which
 * finds the asset of the icon's set and paints it as an SVG or as a font glyph outline. A null
 * image means that this set cannot draw the role; the other sets are then tried, and a transparent
 * pixmap is the last resort. The name tables, the theme index and the two fonts are function
 * statics, built at their first use and unchanged afterwards, while the pixmap cache is shared
 * behind a mutex.
 */
#include "common/view/icons/icon_renderer.h"

#include "platform/logger.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTextLayout>

#include <mutex>

using namespace Qt::StringLiterals;

namespace {

const QString kOwnIcons = u":/icons/verdel/"_s;

// Desktop-set code point to symbolic icon name. Names that start with "own:" are drawings of
// ours, for roles the installed theme lacks.
const QHash<char16_t, QString>& verdelNames() {
    // Several code points may share a drawing, as 0xE2F8 and 0xE2F6 both give
    // folder-download-symbolic. A code point should be listed once, since the hash keeps one value
    // for each key.
    static const QHash<char16_t, QString> names{
        {0xE29F, u"list-add-symbolic"_s},
        {0xE099, u"media-optical-cd-audio-symbolic"_s},
        {0xE242, u"avatar-default-symbolic"_s},
        {0xE102, u"view-sort-ascending-symbolic"_s},
        {0xE20A, u"go-jump-symbolic"_s},
        {0xE264, u"media-seek-backward-symbolic"_s},
        {0xE294, u"object-select-symbolic"_s},
        {0xE31F, u"edit-clear-all-symbolic"_s},
        {0xE0A3, u"window-close-symbolic"_s},
        {0xE2DD, u"color-select-symbolic"_s},
        {0xE2AF, u"edit-copy-symbolic"_s},
        {0xE103, u"view-sort-descending-symbolic"_s},
        {0xE2F8, u"folder-download-symbolic"_s},
        {0xE2F6, u"folder-download-symbolic"_s},
        {0xE17B, u"pan-down-symbolic"_s},
        {0xE319, u"own:explore"_s},
        {0xE097, u"document-save-as-symbolic"_s},
        {0xE08D, u"media-seek-forward-symbolic"_s},
        {0xE1FD, u"view-fullscreen-symbolic"_s},
        {0xE1FC, u"view-restore-symbolic"_s},
        {0xE095, u"go-down-symbolic"_s},
        {0xE151, u"web-browser-symbolic"_s},
        {0xE20C, u"go-previous-symbolic"_s},
        {0xE20F, u"go-next-symbolic"_s},
        {0xE000, u"view-grid-symbolic"_s},
        {0xE1D5, u"own:heart"_s},
        {0xE1BD, u"own:heart-filled"_s},
        {0xE322, u"view-conceal-symbolic"_s},
        {0xE13C, u"image-missing-symbolic"_s},
        {0xE091, u"document-open-symbolic"_s},
        {0xE1F8, u"dialog-information-symbolic"_s},
        {0xE21F, u"media-playlist-consecutive-symbolic"_s},
        {0xE03E, u"power-profile-performance-symbolic"_s},
        {0xE037, u"power-profile-power-saver-symbolic"_s},
        {0xE036, u"power-profile-balanced-symbolic"_s},
        {0xE0C5, u"view-list-bullet-symbolic"_s},
        {0xE2C0, u"computer-symbolic"_s},
        {0xE2C9, u"computer-symbolic"_s},
        {0xE25C, u"emblem-ok-symbolic"_s},
        {0xE243, u"emblem-music-symbolic"_s},
        {0xE0E6, u"media-playback-pause-symbolic"_s},
        {0xE144, u"document-edit-symbolic"_s},
        {0xE12D, u"view-pin-symbolic"_s},
        {0xE0E5, u"media-playback-start-symbolic"_s},
        {0xE221, u"view-list-ordered-symbolic"_s},
        {0xE2AB, u"audio-input-microphone-symbolic"_s},
        {0xE101, u"audio-input-microphone-symbolic"_s},
        {0xE050, u"own:radio"_s},
        {0xE31B, u"own:radio"_s},
        {0xE245, u"document-open-recent-symbolic"_s},
        {0xE268, u"view-refresh-symbolic"_s},
        {0xE1C7, u"user-trash-symbolic"_s},
        {0xE1E6, u"list-remove-symbolic"_s},
        {0xE181, u"media-playlist-repeat-symbolic"_s},
        {0xE17F, u"media-playlist-repeat-song-symbolic"_s},
        {0xE1FF, u"edit-undo-symbolic"_s},
        {0xE223, u"system-search-symbolic"_s},
        {0xE0CB, u"emblem-system-symbolic"_s},
        {0xE265, u"emblem-system-symbolic"_s},
        {0xE1EB, u"send-to-symbolic"_s},
        {0xE260, u"view-reveal-symbolic"_s},
        {0xE29C, u"media-playlist-shuffle-symbolic"_s},
        {0xE1E4, u"sidebar-show-symbolic"_s},
        {0xE262, u"media-skip-backward-symbolic"_s},
        {0xE229, u"media-skip-forward-symbolic"_s},
        {0xE10D, u"weather-clear-night-symbolic"_s},
        {0xE31D, u"weather-clear-night-symbolic"_s},
        {0xE164, u"audio-volume-high-symbolic"_s},
        {0xE165, u"audio-volume-low-symbolic"_s},
        {0xE167, u"audio-volume-medium-symbolic"_s},
        {0xE16A, u"audio-volume-muted-symbolic"_s},
        {0xE163, u"non-starred-symbolic"_s},
        {0xE12F, u"starred-symbolic"_s},
        {0xE0E4, u"media-playback-stop-symbolic"_s},
        {0xE127, u"software-update-available-symbolic"_s},
        {0xE233, u"view-more-symbolic"_s},
        {0xE200, u"dialog-warning-symbolic"_s},
        // The window buttons of the title bar, desktop look only.
        {0xF001, u"window-minimize-symbolic"_s},
        {0xF002, u"window-maximize-symbolic"_s},
        {0xF003, u"window-restore-symbolic"_s},
    };
    return names;
}

// Glyph names of the table that the Apple-style font spells otherwise.
const QHash<QString, QString>& appleAliases() {
    // Only the names that differ are listed; appleStyleFontName passes every other name through
    // unchanged.
    static const QHash<QString, QString> aliases{
        {u"add"_s, u"plus"_s},
        {u"back"_s, u"chevron_left"_s},
        {u"check_mark"_s, u"checkmark"_s},
        {u"check_mark_circled_solid"_s, u"checkmark_circle_fill"_s},
        {u"color_filter"_s, u"camera_filters"_s},
        {u"delete"_s, u"trash"_s},
        {u"double_music_note"_s, u"music_note_2"_s},
        {u"down_arrow"_s, u"arrow_down"_s},
        {u"fullscreen"_s, u"arrow_up_left_arrow_down_right"_s},
        {u"fullscreen_exit"_s, u"arrow_down_right_arrow_up_left"_s},
        {u"heart_solid"_s, u"heart_fill"_s},
        {u"mic_solid"_s, u"mic_fill"_s},
        {u"pen"_s, u"pencil"_s},
        {u"play_arrow_solid"_s, u"play_fill"_s},
        {u"refresh"_s, u"arrow_clockwise"_s},
        {u"settings"_s, u"gear"_s},
        {u"share"_s, u"square_arrow_up"_s},
        {u"up_arrow"_s, u"arrow_up"_s},
        {u"volume_down"_s, u"speaker_1_fill"_s},
        {u"volume_off"_s, u"speaker_slash_fill"_s},
        {u"volume_up"_s, u"speaker_3_fill"_s},
    };
    return aliases;
}

// The Material font is addressed by code point, so a glyph name needs an entry here. Without one
// materialPath gives nothing and the role is drawn from another set.
const QHash<QString, char16_t>& materialCodePoints() {
    static const QHash<QString, char16_t> points{
        {u"add"_s, 0xe145},
        {u"album"_s, 0xe019},
        {u"arrow_back"_s, 0xe5c4},
        {u"arrow_circle_up"_s, 0xf182},
        {u"arrow_downward"_s, 0xe5db},
        {u"arrow_drop_down"_s, 0xe5c5},
        {u"arrow_forward"_s, 0xe5c8},
        {u"arrow_upward"_s, 0xe5d8},
        {u"check"_s, 0xe5ca},
        {u"check_circle"_s, 0xe86c},
        {u"cleaning_services"_s, 0xf0ff},
        {u"clear"_s, 0xe14c},
        {u"color_lens"_s, 0xe3b7},
        {u"computer"_s, 0xe30a},
        {u"content_copy"_s, 0xe14d},
        {u"delete_outline"_s, 0xe92e},
        {u"download"_s, 0xf090},
        {u"edit"_s, 0xe3c9},
        {u"explore"_s, 0xe87a},
        {u"favorite"_s, 0xe87d},
        {u"favorite_border"_s, 0xe87e},
        {u"forward_30"_s, 0xe057},
        {u"fullscreen"_s, 0xe5d0},
        {u"fullscreen_exit"_s, 0xe5d1},
        {u"grid_on"_s, 0xe3ec},
        {u"history"_s, 0xe889},
        {u"image_not_supported"_s, 0xf116},
        {u"info"_s, 0xe88e},
        {u"interpreter_mode"_s, 0xe83b},
        {u"language"_s, 0xe894},
        {u"list"_s, 0xe896},
        {u"menu"_s, 0xe5d2},
        {u"mode_night"_s, 0xf036},
        {u"more_vert"_s, 0xe5d4},
        {u"music_note"_s, 0xe405},
        {u"pause"_s, 0xe034},
        {u"play_arrow"_s, 0xe037},
        {u"playlist_add"_s, 0xe03b},
        {u"playlist_play"_s, 0xe05f},
        {u"podcasts"_s, 0xf048},
        {u"push_pin"_s, 0xf10d},
        {u"radio"_s, 0xe03e},
        {u"refresh"_s, 0xe5d5},
        {u"remove"_s, 0xe15b},
        {u"remove_red_eye"_s, 0xe417},
        {u"repeat"_s, 0xe040},
        {u"repeat_one"_s, 0xe041},
        {u"replay_10"_s, 0xe059},
        {u"search"_s, 0xe8b6},
        {u"settings"_s, 0xe8b8},
        {u"share"_s, 0xe80d},
        {u"shuffle"_s, 0xe043},
        {u"skip_next"_s, 0xe044},
        {u"skip_previous"_s, 0xe045},
        {u"sort"_s, 0xe164},
        {u"speed"_s, 0xe9e4},
        {u"star"_s, 0xe838},
        {u"star_outline"_s, 0xf06f},
        {u"stop"_s, 0xe047},
        {u"subdirectory_arrow_right"_s, 0xe5da},
        {u"undo"_s, 0xe166},
        {u"visibility_off"_s, 0xe8f5},
        {u"volume_down"_s, 0xe04d},
        {u"volume_off"_s, 0xe04f},
        {u"volume_up"_s, 0xe050},
        {u"warning"_s, 0xe002},
    };
    return points;
}

// Symbolic SVGs of the installed freedesktop icon themes, by file name without extension.
const QHash<QString, QString>& installedSymbolicIcons() {
    // The folders are walked once, at the first lookup. Icons installed while the program runs are
    // not seen until it starts again.
    static const QHash<QString, QString> index = [] {
        QHash<QString, QString> files;
        QStringList roots;
        for (const QString& data :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            roots << data + u"/icons/Adwaita"_s;
        // These may repeat a standard location, which does no harm: a name already in the index is
        // not replaced.
        roots << u"/usr/share/icons/Adwaita"_s << u"/usr/local/share/icons/Adwaita"_s;
        for (const QString& root : roots) {
            for (const QString& sub : {u"/scalable"_s, u"/symbolic"_s}) {
                QDirIterator it(root + sub, {u"*-symbolic.svg"_s}, QDir::Files,
                                QDirIterator::Subdirectories);
                while (it.hasNext()) {
                    const QString path = it.next();
                    // Only the last suffix is cut, so go-next-symbolic.svg is indexed as
                    // go-next-symbolic, the form that verdelNames uses.
                    const QString name = it.fileInfo().completeBaseName();
                    // The first file found wins. Standard data locations therefore rank above the
                    // two fixed folders, and within a root the scalable folder ranks above the
                    // symbolic one.
                    if (!files.contains(name)) files.insert(name, path);
                }
            }
        }
        return files;
    }();
    return index;
}

// One font file in two forms: `raw` supplies outlines and metrics, `font` lets a text layout apply
// ligatures. Both come from the same bytes, so a glyph index found through `font` is valid in
// `raw`. `ok` is true only when both could be made.
struct LoadedFont {
    QRawFont raw;
    QFont font;
    bool ok = false;
};

// Each early return leaves `ok` false, and callers must test it before they use either form.
LoadedFont loadFont(const QString& file, qreal pixelSize) {
    LoadedFont f;
    if (file.isEmpty()) return f;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return f;
    const QByteArray data = in.readAll();
    f.raw = QRawFont(data, pixelSize);
    if (!f.raw.isValid()) return f;
    // QFont finds a font by family name, so the data has to be registered first. A failed
    // registration gives an empty family list, which the next check catches.
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return f;
    f.font = QFont(families.first());
    f.font.setPixelSize(qRound(pixelSize));
    // Without this Qt could take a glyph from another font, and its index would pick a wrong
    // outline in `raw`.
    f.font.setStyleStrategy(QFont::NoFontMerging);
    f.ok = true;
    return f;
}

// The result is kept even when loading failed, so a missing font costs one attempt per run. The
// size of 100 is only the scale of the outlines; paintGlyph scales them to the pixels asked for.
const LoadedFont& appleFont() {
    static const LoadedFont f = loadFont(IconRenderer::appleStyleFontFile(), 100);
    return f;
}

const LoadedFont& materialFont() {
    static const LoadedFont f = loadFont(IconRenderer::materialFontFile(), 100);
    return f;
}

// The glyph path of an Apple-style name at 100 pixels, through the font's ligatures.
std::optional<QPainterPath> applePath(const QString& glyphName) {
    const LoadedFont& f = appleFont();
    if (!f.ok) return std::nullopt;
    const QString name = IconRenderer::appleStyleFontName(glyphName);
    // The font's ligatures replace a whole name by one glyph, so the name is laid out as ordinary
    // text.
    QTextLayout layout(name, f.font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto runs = layout.glyphRuns();
    // A name the font does not know stays a row of letters: "gear" without its ligature would give
    // four glyphs. Anything but one run with one glyph therefore counts as missing.
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1) return std::nullopt;
    const quint32 glyph = runs.first().glyphIndexes().first();
    // Glyph 0 is the font's placeholder for characters it lacks, so it must not pass for an icon.
    if (glyph == 0) return std::nullopt;
    QPainterPath path = f.raw.pathForGlyph(glyph);
    if (path.isEmpty()) return std::nullopt;
    return path;
}

// Needs no text layout: the font's character map leads from the code point to the glyph. As in
// applePath, glyph 0 and an empty outline count as missing.
std::optional<QPainterPath> materialPath(const QString& glyphName) {
    const LoadedFont& f = materialFont();
    auto cp = IconRenderer::materialCodePoint(glyphName);
    if (!f.ok || !cp) return std::nullopt;
    const QString text = QString(QChar(*cp));
    const auto glyphs = f.raw.glyphIndexesForString(text);
    if (glyphs.size() != 1 || glyphs.first() == 0) return std::nullopt;
    QPainterPath path = f.raw.pathForGlyph(glyphs.first());
    if (path.isEmpty()) return std::nullopt;
    return path;
}

// Paints a path into a square: the font's em box (ascent to descent) scaled to the size, the
// glyph centred horizontally.
QImage paintGlyph(const QPainterPath& path, const QRawFont& raw, int px, const QColor& color) {
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal em = raw.ascent() + raw.descent();
    const qreal scale = px / em;
    const QRectF box = path.boundingRect();
    // The outline has its baseline at y 0, so it is moved down by the scaled ascent. The move
    // precedes the scaling and is therefore in image pixels. With an ascent of 80, a descent of 20
    // and 24 pixels, the scale is 0.24 and the baseline lands at 19.2; a glyph centred on x 50
    // moves by 12 - 12 = 0.
    p.translate(px / 2.0 - box.center().x() * scale, raw.ascent() * scale);
    p.scale(scale, scale);
    p.fillPath(path, color);
    return image;
}

QImage paintSvg(const QString& file, int px, const QColor& color) {
    QSvgRenderer svg(file);
    if (!svg.isValid()) return {};
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(0, 0, px, px));
    // The pixels are edited directly from here on, so the painter has to let go of the image
    // first.
    p.end();
    // Symbolic icons carry their own grey, some of them dimmed: keep the shape at full
    // strength and take our colour.
    int strongest = 0;
    for (int y = 0; y < px; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < px; ++x) strongest = qMax(strongest, qAlpha(line[x]));
    }
    // A drawing with no visible pixel counts as a failure, which also keeps a zero out of the
    // division below.
    if (strongest == 0) return {};
    // The alpha byte is cleared so that each pixel's own alpha can be put in its place.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (int y = 0; y < px; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < px; ++x) {
            // The strongest pixel is raised to 255, the others in proportion, and the colour's
            // alpha is applied last. With a strongest alpha of 128, a pixel of 64 becomes 64 * 255
            // / 128 = 127; a colour of alpha 128 then lowers it to 127 * 128 / 255 = 63.
            const int a = qAlpha(line[x]) * 255 / strongest * color.alpha() / 255;
            // The image format holds premultiplied colour, so the channels are multiplied by the
            // new alpha before they are stored.
            line[x] = qPremultiply((QRgb(a) << 24) | rgb);
        }
    }
    return image;
}

// Tries the icon's own set and no other. A null image is the signal for a missing asset, on which
// both canDraw and the fall-back in pixmap depend.
QImage drawOwn(const IconData& icon, int px, const QColor& color) {
    switch (icon.set) {
        case IconSet::verdel: {
            const QString file = IconRenderer::verdelIconFile(icon.codePoint);
            return file.isEmpty() ? QImage() : paintSvg(file, px, color);
        }
        case IconSet::appleStyle:
            if (auto path = applePath(icon.appleName))
                return paintGlyph(*path, appleFont().raw, px, color);
            return {};
        case IconSet::material:
            if (auto path = materialPath(icon.materialName))
                return paintGlyph(*path, materialFont().raw, px, color);
            return {};
    }
    return {};
}

// Guards `cache` alone and is not held while an icon is drawn.
std::mutex cacheMutex;
QHash<QString, QPixmap> cache;

}  // namespace

// An unknown code point gives an empty string. Names of our own drawings keep their "own:" prefix,
// which verdelIconFile takes off.
QString IconRenderer::verdelIconName(char16_t codePoint) {
    return verdelNames().value(codePoint);
}

QString IconRenderer::verdelIconFile(char16_t codePoint) {
    const QString name = verdelIconName(codePoint);
    if (name.isEmpty()) return {};
    if (name.startsWith(u"own:"_s)) {
        // Skips the four characters of "own:", so "own:heart" becomes ":/icons/verdel/heart.svg".
        const QString file = kOwnIcons + name.mid(4) + u".svg"_s;
        return QFile::exists(file) ? file : QString();
    }
    // The index holds only files found on disk, so a name the theme lacks gives an empty string.
    return installedSymbolicIcons().value(name);
}

QString IconRenderer::appleStyleFontName(const QString& glyphName) {
    return appleAliases().value(glyphName, glyphName);
}

std::optional<char16_t> IconRenderer::materialCodePoint(const QString& glyphName) {
    auto it = materialCodePoints().constFind(glyphName);
    if (it == materialCodePoints().constEnd()) return std::nullopt;
    return *it;
}

// The embedded font comes first, and the environment variable counts only when that resource is
// absent. appleFont asks once, so a change of the variable after the first Apple-style glyph has
// no effect. An empty result makes loadFont fail.
QString IconRenderer::appleStyleFontFile() {
    const QString embedded = u":/fonts/Framework7Icons-Regular.ttf"_s;
    if (QFile::exists(embedded)) return embedded;
    const QString fromEnv = qEnvironmentVariable("TAVELUNE_APPLE_ICON_FONT");
    if (!fromEnv.isEmpty() && QFile::exists(fromEnv)) return fromEnv;
    return {};
}

// The first path that exists wins; an empty result leaves the Material set without a font.
QString IconRenderer::materialFontFile() {
    for (const QString& file :
         {u"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"_s,
          u"/usr/local/share/fonts/MaterialIcons-Regular.ttf"_s})
        if (QFile::exists(file)) return file;
    return {};
}

// Draws the glyph for real at 16 pixels and drops the image, because a font or theme can be
// present and still lack this glyph. The pixmap cache is neither read nor filled.
bool IconRenderer::canDraw(const IconData& icon) {
    return !drawOwn(icon, 16, Qt::black).isNull();
}

QPixmap IconRenderer::pixmap(const IconData& icon, int size, const QColor& color, qreal dpr) {
    // Device pixels: a size of 16 at a ratio of 1.5 gives 24. The lower bound keeps a size of 0
    // from making a null image, which would look like a missing asset.
    const int px = qMax(1, qRound(size * dpr));
    const QString key = u"%1|%2|%3|%4|%5"_s.arg(int(icon.set))
                            .arg(int(icon.codePoint))
                            .arg(icon.glyphName())
                            .arg(px)
                            .arg(color.rgba());
    {
        // The lock ends with this block, so drawing, which may read files, does not hold up other
        // callers. Two callers that miss together both draw, and the later insert replaces the
        // earlier one.
        std::lock_guard lock(cacheMutex);
        auto it = cache.constFind(key);
        if (it != cache.constEnd()) return *it;
    }
    QImage image = drawOwn(icon, px, color);
    if (image.isNull()) {
        // Another set's glyph of the same role beats an empty space.
        static bool warned = false;
        // One message per run, for the first glyph that fails; later failures are silent.
        if (!warned) {
            warned = true;
            Logger::w(u"Icon asset missing, drawing another set for "_s +
                          QString::number(int(icon.codePoint), 16),
                      u"IconRenderer"_s);
        }
        // The copy keeps the role's code point and names, and only its set changes. An Apple-style
        // icon without its font is tried as Material first and then as a desktop icon.
        for (IconSet other : {IconSet::material, IconSet::verdel, IconSet::appleStyle}) {
            if (other == icon.set) continue;
            IconData alt = icon;
            alt.set = other;
            image = drawOwn(alt, px, color);
            if (!image.isNull()) break;
        }
    }
    // Nothing could draw the role, for example a bare code point without names or a file. The
    // transparent pixmap keeps its place in the layout, and it is cached too, so the search is not
    // repeated.
    if (image.isNull()) {
        image = QImage(px, px, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    QPixmap pm = QPixmap::fromImage(image);
    // Lets the 24 pixels made for size 16 at ratio 1.5 measure 16 again when painted.
    pm.setDevicePixelRatio(dpr);
    std::lock_guard lock(cacheMutex);
    cache.insert(key, pm);
    return pm;
}
