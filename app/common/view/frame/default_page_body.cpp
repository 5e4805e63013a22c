/*
 * Stacks a filter bar of fixed height over a page's content and passes the content's vertical
 * scroll position to one callback. The constructor does all the arranging and reads the mark left
 * by setScrollsItself(), so a body must be marked before it is handed over.
 */
#include "common/view/frame/default_page_body.h"

#include "common/view/theme/theme_data_x.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
const char* const kScrollsItself = "defaultPageBodyScrollsItself";
}  // namespace

void DefaultPageBody::setScrollsItself(QWidget* body) {
    body->setProperty(kScrollsItself, true);
}

DefaultPageBody::DefaultPageBody(QWidget* controlPanel, QWidget* body, QWidget* controlPanelButton,
                                 QWidget* parent)
    : QWidget(parent) {
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    filterBar_ = new QWidget(this);
    const QMargins panelPadding = ThemeDataX::filterPanelPadding();
    // The bottom padding is added here and taken off again by the bar's margins, so the controls
    // keep the full 56.
    filterBar_->setFixedHeight(56 + panelPadding.bottom());
    auto* bar = new QHBoxLayout(filterBar_);
    bar->setContentsMargins(20, 0, 20, panelPadding.bottom());
    bar->addStretch();
    if (controlPanel) bar->addWidget(controlPanel);
    bar->addStretch();
    if (controlPanelButton) {
        bar->addWidget(controlPanelButton);
        bar->addSpacing(5);
    }
    col->addWidget(filterBar_);

    QAbstractScrollArea* scroller = qobject_cast<QAbstractScrollArea*>(body);
    QWidget* content = body;
    // A scroll area is used as it is, and so is a marked body, which then reports no scrolling;
    // other bodies are wrapped.
    if (!scroller && body && !body->property(kScrollsItself).toBool()) {
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* inner = new QWidget;
        auto* lay = new QVBoxLayout(inner);
        lay->setContentsMargins(20, 0, 20, 20);
        lay->addWidget(body);
        lay->addStretch();
        scroll->setWidget(inner);
        scroller = scroll;
        content = scroll;
    }
    if (content) {
        auto* inset = new QWidget(this);
        auto* lay = new QVBoxLayout(inset);
        // A QScrollArea reaches the page's edges, with its scroll bar there; the wrapper above has
        // its 20 inside. List views and marked bodies get the 20 here.
        lay->setContentsMargins(qobject_cast<QScrollArea*>(content) ? 0 : 20, 0,
                                qobject_cast<QScrollArea*>(content) ? 0 : 20, 0);
        lay->addWidget(content);
        col->addWidget(inset, 1);
    }
    if (scroller)
        connect(scroller->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            // Looked up at each change, so the callback may be set or replaced after construction.
            if (onScroll_) onScroll_(v);
        });
}
