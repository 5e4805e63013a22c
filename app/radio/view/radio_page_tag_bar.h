#pragma once

#include "common/data/audio.h"
#include "common/view/theme/text_theme.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QToolButton;
class QLabel;
class StateScope;

// A station's tags as a centred, wrapping row of tappable names separated by " · "; a tap
// searches stations by the whole tag. Past 20 tags the row waits, collapsed, under a
// disclaimer: such stations often send tags that are no genres.
class RadioPageTagBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxTagLength = 20;
    static constexpr int collapseFrom = 21;

    RadioPageTagBar(StateScope& scope, Audio station, std::optional<int> limit = std::nullopt,
                    std::optional<TextStyle> style = std::nullopt, QWidget* parent = nullptr);

    // The tags shown: the first `limit` of the station's.
    const QStringList& tags() const { return tags_; }
    // A tag as the bar shows it: past 20 characters its first 19 and an ellipsis.
    static QString shortTag(const QString& tag);
    // The texts in order, separators included.
    QStringList shownTexts() const;
    bool isCollapsible() const { return expandButton_ != nullptr; }
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QWidget* disclaimer() const { return disclaimer_; }
    // Taps the n-th tag.
    void tapTag(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // As high as the tags need at this width, up to a few lines; more scroll.
    void fitHeight();

    StateScope& scope_;
    QStringList tags_;
    QList<QWidget*> items_;
    QWidget* row_ = nullptr;
    QWidget* wrap_ = nullptr;
    QWidget* disclaimer_ = nullptr;
    QToolButton* expandButton_ = nullptr;
};
