/*
 * Turns a picture into one theme colour. The image is shrunk and counted into a coarse colour
 * histogram, which is reduced to a small palette with pixel counts. The palette is then ranked by
 * how widespread a hue is and how vivid a colour is, and the first in rank seeds a tonal scheme
 * whose primary is returned. No state is kept between calls: each stage works on the result of the
 * one before.
 */
#include "player/service/player_color.h"

#include "common/util/color/hct.h"
#include "common/util/color/scheme_tonal_spot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A picture is scaled down first: the colours of a cover do not need every pixel.
constexpr int kMaxSide = 128;

// Keeps channel sums and not a running mean, so two bins merge by plain addition. mean() divides
// by `count` and needs a bin with at least one pixel.
struct Bin {
    qint64 r = 0, g = 0, b = 0;
    int count = 0;
    QRgb mean() const { return qRgb(int(r / count), int(g / count), int(b / count)); }
};

// Keeps the top five bits of each channel, which gives 0 to 32767. Red 255, green 128, blue 0
// becomes 31 << 10 | 16 << 5 | 0 = 32256.
int binIndex(QRgb c) {
    return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3);
}

int distance2(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The C++ remainder keeps the sign of its left side, so a negative one is lifted by a full turn:
// -14 becomes 346, and 370 becomes 10.
int sanitizeDegrees(int degrees) {
    degrees %= 360;
    return degrees < 0 ? degrees + 360 : degrees;
}

// The shorter way round the hue circle: for 350 and 10 the plain gap is 340, its distance from 180
// is 160, and 180 - 160 gives 20.
double hueDifference(double a, double b) {
    return 180.0 - std::abs(std::abs(a - b) - 180.0);
}

}  // namespace

QHash<QRgb, int> PlayerColor::quantize(const QImage& source, int maxColors) {
    QHash<QRgb, int> result;
    if (source.isNull() || maxColors <= 0) return result;
    QImage image =
        source.width() > kMaxSide || source.height() > kMaxSide
            ? source.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio, Qt::FastTransformation)
            : source;
    // The loop below reads whole lines as QRgb, which needs exactly this 32-bit layout.
    image = image.convertToFormat(QImage::Format_ARGB32);

    // Pixels fall into bins of a 32-level colour cube; each bin keeps its mean colour.
    std::vector<Bin> bins(32 * 32 * 32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) < 255) continue;  // transparent parts are not the picture's colour
            Bin& bin = bins[binIndex(c)];
            bin.r += qRed(c);
            bin.g += qGreen(c);
            bin.b += qBlue(c);
            ++bin.count;
        }
    }
    std::vector<const Bin*> used;
    for (const auto& bin : bins) {
        if (bin.count > 0) used.push_back(&bin);
    }
    std::sort(used.begin(), used.end(),
              [](const Bin* a, const Bin* b) { return a->count > b->count; });

    // The most populated bins are the palette; the others join their nearest palette colour.
    const std::size_t kept = std::min<std::size_t>(used.size(), std::size_t(maxColors));
    std::vector<Bin> palette;
    palette.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) palette.push_back(*used[i]);
    // A palette colour's mean is taken anew for each bin, so it drifts with what it has absorbed.
    // Counts move along with the sums, and no opaque pixel is lost.
    for (std::size_t i = kept; i < used.size(); ++i) {
        const QRgb mean = used[i]->mean();
        std::size_t nearest = 0;
        int best = INT_MAX;
        for (std::size_t p = 0; p < kept; ++p) {
            const int d = distance2(mean, palette[p].mean());
            if (d < best) {
                best = d;
                nearest = p;
            }
        }
        Bin& target = palette[nearest];
        target.r += used[i]->r;
        target.g += used[i]->g;
        target.b += used[i]->b;
        target.count += used[i]->count;
    }
    // Merging can bring two palette colours to the same mean; adding keeps both counts. A picture
    // without opaque pixels gives an empty result.
    for (const auto& bin : palette) result[bin.mean() | 0xff000000u] += bin.count;
    return result;
}

QList<QRgb> PlayerColor::score(const QHash<QRgb, int>& population, int desired, QRgb fallback) {
    // Colours are preferred when their hue family covers much of the picture and when
    // their chroma is near a lively target; greys and rare hues are left out.
    constexpr double kTargetChroma = 48.0;
    constexpr double kWeightProportion = 0.7;
    constexpr double kWeightChromaBelow = 0.1;
    constexpr double kWeightChromaAbove = 0.3;
    constexpr double kCutoffChroma = 5.0;
    constexpr double kCutoffExcitedProportion = 0.01;

    std::array<double, 360> huePopulation{};
    double total = 0;
    std::vector<Hct> colors;
    colors.reserve(population.size());
    for (auto it = population.constBegin(); it != population.constEnd(); ++it) {
        const Hct hct = Hct::fromArgb(it.key());
        colors.push_back(hct);
        huePopulation[sanitizeDegrees(int(std::floor(hct.hue())))] += it.value();
        total += it.value();
    }
    // Also guards the division by `total` below.
    if (total <= 0) return {fallback};

    std::array<double, 360> excited{};
    for (int hue = 0; hue < 360; ++hue) {
        const double proportion = huePopulation[hue] / total;
        // Spreads the share of a hue over 30 degrees, from 14 below to 15 above, so close shades
        // support each other. For hue 5 that is -9 to 20, wrapped to 351..359 and 0..20.
        for (int neighbour = hue - 14; neighbour < hue + 16; ++neighbour) {
            excited[sanitizeDegrees(neighbour)] += proportion;
        }
    }

    struct Scored {
        Hct hct;
        double score;
    };
    std::vector<Scored> scored;
    for (const Hct& hct : colors) {
        // Rounding can reach 360, for example from 359.6; the wrap turns it into index 0.
        const double proportion = excited[sanitizeDegrees(int(std::lround(hct.hue())))];
        if (hct.chroma() < kCutoffChroma || proportion <= kCutoffExcitedProportion) continue;
        // A hue family with half the picture and chroma 60 scores 0.5 * 100 * 0.7 + 12 * 0.3 =
        // 38.6; with chroma 28 it scores 35 - 20 * 0.1 = 33.
        const double proportionScore = proportion * 100.0 * kWeightProportion;
        const double chromaWeight =
            hct.chroma() < kTargetChroma ? kWeightChromaBelow : kWeightChromaAbove;
        scored.push_back({hct, proportionScore + (hct.chroma() - kTargetChroma) * chromaWeight});
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const Scored& a, const Scored& b) { return a.score > b.score; });

    // Pick distinct hues: start demanding 90 degrees apart and relax to 15.
    QList<QRgb> chosen;
    // Each round starts again from the best score, so the top colour comes first whatever the gap.
    // If even 15 degrees does not yield `desired` colours, the shorter list stands.
    for (int apart = 90; apart >= 15; --apart) {
        chosen.clear();
        std::vector<double> hues;
        for (const auto& entry : scored) {
            const bool distinct = std::none_of(hues.begin(), hues.end(), [&](double h) {
                return hueDifference(entry.hct.hue(), h) < apart;
            });
            if (!distinct) continue;
            hues.push_back(entry.hct.hue());
            chosen << entry.hct.toArgb();
            if (chosen.size() >= desired) break;
        }
        if (chosen.size() >= desired) break;
    }
    if (chosen.isEmpty()) chosen << fallback;
    return chosen;
}

std::optional<QColor> PlayerColor::fromImageData(const QByteArray& data) {
    QImage image;
    if (!image.loadFromData(data)) return std::nullopt;
    return fromImage(image);
}

std::optional<QColor> PlayerColor::fromImage(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    // score() returns at least the fallback, so first() has an element even for an empty palette.
    const QRgb seed = score(quantize(image)).first();
    return QColor::fromRgb(SchemeTonalSpot::build(seed, false).primary.rgb());
}

QColor PlayerColor::fullySaturated(const QColor& color) {
    const QColor hsl = color.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), 1.0f, hsl.lightnessF(), hsl.alphaF()).toRgb();
}
