#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;

// A page body with a header, a control panel and a list: header and panel beside the list
// from a width of 900, above it when narrower. A list that scrolls by itself (a list view)
// keeps its own scrolling; any other body is put in a scroll area.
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
