#include "common/view/frame/adaptive_multi_layout_body.h"

#include "common/view/cards/sliver_audio_page_control_panel.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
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

// A list that scrolls by itself instead takes its whole content height (it paints only the
// rows in sight of the outer scroll). Returns whether the body is such a list.
bool growWithContent(QWidget* body, bool grow) {
    QList<QAbstractScrollArea*> lists;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(body)) {
        lists << area;
    } else if (auto* stack = qobject_cast<QStackedWidget*>(body)) {
        for (int i = 0; i < stack->count(); ++i)
            if (auto* area = qobject_cast<QAbstractScrollArea*>(stack->widget(i))) lists << area;
    }
    for (QAbstractScrollArea* area : lists) {
        area->setVerticalScrollBarPolicy(grow ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        area->setSizeAdjustPolicy(grow ? QAbstractScrollArea::AdjustToContents
                                       : QAbstractScrollArea::AdjustIgnored);
        area->setSizePolicy(QSizePolicy::Expanding,
                            grow ? QSizePolicy::Fixed : QSizePolicy::Expanding);
        if (grow) area->verticalScrollBar()->setValue(0);
        area->updateGeometry();
    }
    return !lists.isEmpty();
}

// The place of the pinned control panel in the scrolling column. The panel itself is laid
// over it, and kept at the top of the view once the place has scrolled out of sight.
class PinSlot : public QWidget {
public:
    PinSlot(QWidget* band, QWidget* parent) : QWidget(parent), band_(band) {
        setFixedHeight(band->sizeHint().height());
        parent->installEventFilter(this);
    }

    void place() {
        if (!band_ || !parentWidget()) return;
        // The column is moved up by the scroll offset: its top in sight is -y().
        const int top = qMax(y(), -parentWidget()->y());
        band_->setGeometry(x(), top, width(), height());
        band_->raise();
        band_->show();
    }

protected:
    void moveEvent(QMoveEvent*) override { place(); }
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parentWidget() && e->type() == QEvent::Move) place();
        return false;
    }

    QPointer<QWidget> band_;
};

}  // namespace

AdaptiveMultiLayoutBody::AdaptiveMultiLayoutBody(QWidget* header, QWidget* controlPanel,
                                                 QWidget* body, QWidget* belowControlPanel,
                                                 QWidget* belowControlPanelSliver, QWidget* parent)
    : QWidget(parent),
      header_(header),
      controlPanel_(controlPanel),
      body_(body),
      below_(belowControlPanel),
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
    for (QWidget* w :
         {header_.data(), controlPanel_.data(), body_.data(), below_.data(), belowSliver_.data()})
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
        // Under the header's centred column, as in the narrow form.
        if (controlPanel_) col->addWidget(controlPanel_, 0, Qt::AlignHCenter);
        if (below_) col->addWidget(below_);
        col->addStretch();
        if (belowSliver_) belowSliver_->hide();
        if (below_) below_->show();
        row->addWidget(left, 2);
        if (body_) growWithContent(body_, false);
        if (body_) row->addWidget(scrolling(body_, container_, QMargins(0, 70, 120, 20)), 3);
    } else {
        // One scrolling page: the header scrolls away, the control panel stays pinned at the
        // top, and a list body grows to its full height inside the page's scroll, painting
        // only the rows in sight.
        auto* col = new QVBoxLayout(container_);
        col->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(container_);
        scroll->setObjectName(QStringLiteral("pageScroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->verticalScrollBar()->setSingleStep(24);
        auto* all = new QWidget;
        auto* allCol = new QVBoxLayout(all);
        allCol->setContentsMargins(0, 0, 0, 0);
        allCol->setSpacing(0);
        if (header_) allCol->addWidget(header_);
        if (controlPanel_) {
            auto* band = new SliverAudioPageControlPanel(controlPanel_, all);
            band->setObjectName(QStringLiteral("pinnedControlPanel"));
            allCol->addWidget(new PinSlot(band, all));
        }
        if (belowSliver_) allCol->addWidget(belowSliver_);
        if (below_) below_->hide();
        if (belowSliver_) belowSliver_->show();
        if (body_) {
            const bool grows = growWithContent(body_, true);
            auto* host = new QWidget(all);
            auto* hostCol = new QVBoxLayout(host);
            hostCol->setContentsMargins(20, 0, 20, 20);
            hostCol->addWidget(body_);
            if (grows) hostCol->addStretch();
            allCol->addWidget(host, 1);
        }
        scroll->setWidget(all);
        col->addWidget(scroll);
    }
    for (QWidget* w : {header_.data(), controlPanel_.data(), body_.data()})
        if (w) w->show();
    container_->show();
}
