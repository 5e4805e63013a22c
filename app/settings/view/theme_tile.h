#pragma once

#include "common/view/theme/theme_selection.h"

#include <QWidget>

// A miniature window in one theme mode: its background, a title strip and three window
// buttons. For the system mode the background is split along the diagonal.
class ThemeTile : public QWidget {
    Q_OBJECT
public:
    explicit ThemeTile(ThemeMode mode, QWidget* parent = nullptr);
    ThemeMode mode() const { return mode_; }
    QSize sizeHint() const override { return {75, 50}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeMode mode_;
};
