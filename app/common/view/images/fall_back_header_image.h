#pragma once

#include "common/view/icons/icon_data.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The 200 by 200 picture of a page header that has none: a gradient box with an icon.
class FallBackHeaderImage : public QWidget {
    Q_OBJECT
public:
    explicit FallBackHeaderImage(IconData icon, std::optional<QColor> color = {},
                                 QWidget* parent = nullptr);
    QColor baseColor() const;
    // The icon's side; the theme's icon size unless set.
    void setIconSize(int side) {
        iconSide_ = side;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconData icon_;
    std::optional<QColor> color_;
    std::optional<int> iconSide_;
};
