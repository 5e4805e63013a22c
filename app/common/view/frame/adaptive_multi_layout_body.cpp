#include "common/view/frame/adaptive_multi_layout_body.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QWidget* scrolling(QWidget* content, QWidget* parent, const QMargins& margins) {
    if (qobject_cast<QAbstractScrollArea*>(content)) {
        auto* host = new QWidget(parent);
        auto* lay = new QVBoxLayout(host);
        lay->setContentsMargins(margins);
        lay->addWidget(content);
        return host;
    }
    auto* scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* inner = new QWidget;
    auto* lay = new QVBoxLayout(inner);
    lay->setContentsMargins(margins);
    lay->addWidget(content);
    lay->addStretch();
    scroll->setWidget(inner);
    return scroll;
}

}  // namespace

AdaptiveMultiLayoutBody::AdaptiveMultiLayoutBody(QWidget* header, QWidget* controlPanel, QWidget* body,
                                                 QWidget* belowControlPanel, QWidget* belowControlPanelSliver,
                                                 QWidget* parent)
    : QWidget(parent), header_(header), controlPanel_(controlPanel), body_(body), below_(belowControlPanel),
      belowSliver_(belowControlPanelSliver) {
    for (QWidget* w : {header, controlPanel, body, belowControlPanel, belowControlPanelSliver})
        if (w) w->setParent(this);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    relayout(sideBySideFor(width()));
}

void AdaptiveMultiLayoutBody::resizeEvent(QResizeEvent* event) {
    const bool wanted = sideBySideFor(event->size().width());
    if (wanted != sideBySide_ || !laidOut_) relayout(wanted);
    QWidget::resizeEvent(event);
}

void AdaptiveMultiLayoutBody::relayout(bool sideBySide) {
    sideBySide_ = sideBySide;
    laidOut_ = true;
    // Keep the caller's widgets; drop only the containers.
    for (QWidget* w : {header_.data(), controlPanel_.data(), body_.data(), below_.data(), belowSliver_.data()})
        if (w) w->setParent(this);
    delete container_;
    container_ = new QWidget(this);
    layout()->addWidget(container_);

    if (sideBySide) {
        auto* row = new QHBoxLayout(container_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* left = new QWidget(container_);
        left->setMinimumWidth(300);
        auto* col = new QVBoxLayout(left);
        col->setContentsMargins(60, 80, 0, 20);
        if (header_) col->addWidget(header_);
        if (controlPanel_) col->addWidget(controlPanel_);
        if (below_) col->addWidget(below_);
        col->addStretch();
        if (belowSliver_) belowSliver_->hide();
        if (below_) below_->show();
        row->addWidget(left, 2);
        if (body_) row->addWidget(scrolling(body_, container_, QMargins(0, 70, 120, 20)), 3);
    } else {
        auto* col = new QVBoxLayout(container_);
        col->setContentsMargins(0, 0, 0, 0);
        auto* top = new QWidget(container_);
        auto* topCol = new QVBoxLayout(top);
        topCol->setContentsMargins(0, 0, 0, 0);
        if (header_) topCol->addWidget(header_, 0, Qt::AlignHCenter);
        if (controlPanel_) {
            // The control panel band: centred, 20 at the sides, 70 high and 10 below.
            auto* band = new QWidget(top);
            band->setFixedHeight(70);
            auto* bandRow = new QHBoxLayout(band);
            bandRow->setContentsMargins(20, 0, 20, 0);
            bandRow->addWidget(controlPanel_, 0, Qt::AlignCenter);
            topCol->addWidget(band);
            topCol->addSpacing(10);
        }
        if (belowSliver_) topCol->addWidget(belowSliver_);
        if (below_) below_->hide();
        if (belowSliver_) belowSliver_->show();
        if (body_ && !qobject_cast<QAbstractScrollArea*>(body_.data())) {
            // Header, panel and body scroll together.
            auto* all = new QWidget;
            auto* allCol = new QVBoxLayout(all);
            allCol->setContentsMargins(0, 0, 0, 0);
            allCol->addWidget(top);
            allCol->addWidget(scrolling(body_, all, QMargins(20, 0, 20, 20)));
            auto* scroll = new QScrollArea(container_);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidget(all);
            col->addWidget(scroll);
        } else {
            col->addWidget(top);
            if (body_) col->addWidget(scrolling(body_, container_, QMargins(20, 0, 20, 20)), 1);
        }
    }
    for (QWidget* w : {header_.data(), controlPanel_.data(), body_.data()})
        if (w) w->show();
    container_->show();
}
