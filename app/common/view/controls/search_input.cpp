#include "common/view/controls/search_input.h"

#include "common/view/theme/input_decoration.h"
#include "platform/clock.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

SearchInput::SearchInput(const QString& text, std::function<void(const QString&)> onChanged,
                         const QString& hintText, QWidget* parent)
    : QLineEdit(text, parent), onChanged_(std::move(onChanged)) {
    setPlaceholderText(hintText);
    setClearButtonEnabled(false);
    connect(this, &QLineEdit::textEdited, this, &SearchInput::restart);
    connect(this, &QLineEdit::returnPressed, this, &SearchInput::restart);
    applyLook();
}

SearchInput::~SearchInput() = default;

bool SearchInput::isWaiting() const {
    return timer_ && timer_->isActive();
}

void SearchInput::restart() {
    if (!timer_) timer_ = Clock::instance().createTimer();
    QPointer<SearchInput> self(this);
    timer_->start(std::chrono::milliseconds(debounceMs), [self] {
        if (self && self->onChanged_) self->onChanged_(self->text());
    });
}

void SearchInput::setBoxShape(int height, int radius) {
    boxHeight_ = height;
    // A radius beyond half the height cuts the box's lower edge off.
    boxRadius_ = std::min(radius, height / 2);
    applyLook();
}

void SearchInput::applyLook() {
    // The seed-colour look is a stadium of fixed height 38; the desktop look keeps its own.
    InputDecoration::apply(this, placeholderText());
    if (boxHeight_ <= 0) return;
    setFixedHeight(boxHeight_);
    const QString shape =
        u"QLineEdit { border-radius: %1px; min-height: 0px; max-height: %2px; }"_s.arg(boxRadius_)
            .arg(boxHeight_);
    // Set again only when it differs: a new style sheet repolishes, which changes the palette.
    if (styleSheet() != shape) setStyleSheet(shape);
}

void SearchInput::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    if (!focusedOnce_) {
        focusedOnce_ = true;
        setFocus(Qt::OtherFocusReason);
    }
}

void SearchInput::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
