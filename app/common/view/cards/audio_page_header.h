#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The head of a detail page: a 200 by 200 picture, the title, a line of label and subtitle (or
// a view in its place) and an optional description, centred in a column.
class AudioPageHeader : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString title;
        QWidget* image = nullptr;
        std::optional<QString> label;  // default: the catalogue's "Album"
        std::optional<QString> subTitle;
        QWidget* subTitleView = nullptr;  // shown when there is no subtitle
        QWidget* description = nullptr;
        std::function<void(const QString&)> onLabelTap;
        std::function<void(const QString&)> onSubTitleTap;
        double borderRadius = 10;
    };

    explicit AudioPageHeader(Params params, QWidget* parent = nullptr);

    // The subtitle line, or null when there is none.
    QWidget* subTitleLine() const { return subTitleLine_; }
    // Whether the line shows the "·" and the subtitle after the label.
    bool showsSubTitle() const;
    QLabel* titleLabel() const { return title_; }
    // The text broken into at most `lines` lines of `width` (joined by line breaks), the last
    // ending with an ellipsis when the text does not fit.
    static QString elidedLines(const QString& text, const QFont& font, int width, int lines);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Params params_;
    QLabel* title_ = nullptr;
    QWidget* subTitleLine_ = nullptr;
};
