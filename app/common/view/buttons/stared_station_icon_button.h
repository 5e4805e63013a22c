#pragma once

#include "common/data/audio.h"

#include <QColor>
#include <QToolButton>

#include <memory>
#include <optional>

class AnimatedStar;
class StarredStationsSource;
class StateScope;

// Stars or unstars a radio station. Disabled without a station or without its uuid.
class StaredStationIconButton : public QToolButton {
    Q_OBJECT
public:
    // Without a source, the one of the scope's registry.
    StaredStationIconButton(StateScope& scope, std::optional<Audio> audio,
                            std::optional<QColor> color = {},
                            std::shared_ptr<StarredStationsSource> source = nullptr,
                            QWidget* parent = nullptr);
    bool isStarred() const;
    AnimatedStar* star() const { return star_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    std::optional<Audio> audio_;
    std::shared_ptr<StarredStationsSource> source_;
    AnimatedStar* star_;
};
