#pragma once

#include "common/view/dialogs/modal_level.h"
#include "common/view/icons/icon_data.h"

#include <QWidget>

#include <optional>

// The round badge of a dialog: a circle of radius 24 in the level's colour with an icon.
class ModalAvatar : public QWidget {
    Q_OBJECT
public:
    explicit ModalAvatar(ModalLevel level, std::optional<IconData> icon = std::nullopt,
                         QWidget* parent = nullptr);
    QSize sizeHint() const override { return {48, 48}; }
    ModalLevel level() const { return level_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ModalLevel level_;
    std::optional<IconData> icon_;
};
