#pragma once

#include "common/view/theme/text_theme.h"

#include <QString>
#include <QWidget>

#include <optional>

class Shimmer;

// The caption under a card: 150 by 50, the text centred on at most two lines, or a view in
// its place, or a shimmer while there is neither.
class AudioCardBottom : public QWidget {
    Q_OBJECT
public:
    explicit AudioCardBottom(std::optional<QString> text = {}, QWidget* titleView = nullptr,
                             std::optional<TextStyle> style = {}, QWidget* parent = nullptr);

    Shimmer* shimmer() const { return shimmer_; }
    TextStyle textStyle() const;
    // The text as drawn: at most two lines, the second ending with an ellipsis when cut.
    QStringList shownLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QString> text_;
    QWidget* titleView_;
    std::optional<TextStyle> style_;
    Shimmer* shimmer_ = nullptr;
};
