#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;

// A page body with a header, a control panel and a list: header and panel beside the list
// from a width of 900, the list scrolling by itself. When narrower, one scrolling page: the
// header scrolls away, the control panel stays pinned at the top, and a list view (also one
// inside a stacked body) takes its whole content height, so it must paint only what is in
// sight and report its content size as its viewport size hint.
class AdaptiveMultiLayoutBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int breakpoint = 900;

    AdaptiveMultiLayoutBody(QWidget* header, QWidget* controlPanel, QWidget* body,
                            QWidget* belowControlPanel = nullptr,
                            QWidget* belowControlPanelSliver = nullptr, QWidget* parent = nullptr);

    static bool sideBySideFor(int width) { return width >= breakpoint; }
    bool isSideBySide() const { return sideBySide_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout(bool sideBySide);

    QPointer<QWidget> header_, controlPanel_, body_, below_, belowSliver_;
    QWidget* container_ = nullptr;
    bool sideBySide_ = false;
    bool laidOut_ = false;
};
