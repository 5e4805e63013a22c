#pragma once

#include <QColor>

// A colour by hue and chroma of CAM16 and tone (CIE L*). Building one from hue, chroma and
// tone finds the sRGB colour of that hue and tone with the chroma asked for, or with the
// most chroma the sRGB gamut has at that hue and tone.
class Hct {
public:
    static Hct fromArgb(QRgb argb);
    static Hct from(double hue, double chroma, double tone);
    // The sRGB colour for hue, chroma and tone, opaque.
    static QRgb solveToArgb(double hue, double chroma, double tone);

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }
    double tone() const { return tone_; }
    QRgb toArgb() const { return argb_; }

private:
    double hue_ = 0;
    double chroma_ = 0;
    double tone_ = 0;
    QRgb argb_ = 0xFF000000;
};
