#pragma once

#include "common/view/icons/icon_data.h"

#include <QColor>
#include <QWidget>

#include <optional>

// The picture of a side-panel entry that has none: the header fall-back's gradient in a
// 38 by 38 box (unless told otherwise) with the icon in a darker shade of the colour.
class SideBarFallBackImage : public QWidget {
    Q_OBJECT
public:
    explicit SideBarFallBackImage(IconData icon, std::optional<QColor> color = {},
                                  std::optional<double> width = {},
                                  std::optional<double> height = {}, QWidget* parent = nullptr);
    QColor baseColor() const;
    QColor iconColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    IconData icon_;
    std::optional<QColor> color_;
};
