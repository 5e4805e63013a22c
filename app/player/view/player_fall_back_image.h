#pragma once

#include "common/data/audio_type.h"
#include "common/view/theme/theme_data.h"

#include <QWidget>

#include <optional>

// The picture of an audio that has none: a diagonal gradient on the card colour with the
// icon of the audio's type (a note without a type) in the contrast colour.
class PlayerFallBackImage : public QWidget {
    Q_OBJECT
public:
    PlayerFallBackImage(std::optional<AudioType> audioType, int height, int width,
                        QWidget* parent = nullptr);

    std::optional<AudioType> audioType() const { return type_; }
    // The card colour moved towards the background of the player picture.
    static QColor baseColor(const ThemeData& theme);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<AudioType> type_;
};
