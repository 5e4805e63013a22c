#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollBar;

// A page body with a pinned filter bar (56 high, the control panel centred, an optional
// button at its end) over the page's content.
class DefaultPageBody : public QWidget {
    Q_OBJECT
public:
    DefaultPageBody(QWidget* controlPanel, QWidget* body, QWidget* controlPanelButton = nullptr,
                    QWidget* parent = nullptr);

    // Marks a body that holds its own scrolling views: it fills the area as it is. Any other
    // body that is no scroll area scrolls inside one, at its preferred height.
    static void setScrollsItself(QWidget* body);

    // Called with the content's scroll position when it scrolls.
    void setOnScroll(std::function<void(int)> onScroll) { onScroll_ = std::move(onScroll); }
    QWidget* filterBar() const { return filterBar_; }

private:
    QWidget* filterBar_ = nullptr;
    std::function<void(int)> onScroll_;
};
