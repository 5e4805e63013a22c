#pragma once

#include <QColor>
#include <QHash>

// All tones of one hue and chroma. Tones are solved on first use and kept.
class TonalPalette {
public:
    TonalPalette() = default;
    TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}

    QRgb tone(int tone) const;
    double hue() const { return hue_; }
    double chroma() const { return chroma_; }

private:
    double hue_ = 0;
    double chroma_ = 0;
    mutable QHash<int, QRgb> cache_;
};
