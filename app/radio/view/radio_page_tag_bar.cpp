/*
 * Turns a station's tags into tappable texts with separators, wraps them in a scroll area and, for
 * long lists, puts a disclaimer header above that folds them away. The constructor builds
 * everything once; afterwards the height and the visibility of the row are what changes. fitHeight
 * runs after the build and again on resizing, since wrapping makes the needed height depend on the
 * width. row_, wrap_ and expandButton_ stay null when their part isn't built, so methods test them
 * before use.
 */
#include "radio/view/radio_page_tag_bar.h"

#include "common/view/cards/centred_wrap_row.h"
#include "common/view/controls/tap_able_text.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "radio/view/radio_navigation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTagBarMaxRowHeight = 200;

// The disclaimer line: a tap anywhere on it opens or closes the tags.
class TagBarDisclaimerHeader : public QWidget {
public:
    explicit TagBarDisclaimerHeader(std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onTap_) onTap_();
    }

private:
    std::function<void()> onTap_;
};

}  // namespace

RadioPageTagBar::RadioPageTagBar(StateScope& scope, Audio station, std::optional<int> limit,
                                 std::optional<TextStyle> style, QWidget* parent)
    : QWidget(parent), scope_(scope) {
    setObjectName(u"radioPageTagBar"_s);
    tags_ = station.tags().value_or(QStringList());
    // A negative limit is raised to 0 and shows no tag; QList::mid would read a length of -1 as
    // all the rest.
    if (limit) tags_ = tags_.mid(0, qMax(0, *limit));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (tags_.isEmpty()) return;

    const TextStyle textStyle =
        style.value_or(ThemeDataX::pageHeaderDescription(ThemeController::current()));
    for (int i = 0; i < tags_.size(); ++i) {
        const QString tag = tags_.at(i);
        // The text may be shortened, but the tap searches by the full tag captured here.
        items_ << new TapAbleText(
            shortTag(tag),
            [scope = &scope_, tag] { RadioNavigation::searchStationTag(*scope, tag); }, textStyle,
            1);
        // Separators stand only between tags: three tags give five items.
        if (i + 1 < tags_.size()) {
            auto* separator = WidgetX::plainLabel(u" · "_s);
            separator->setFont(textStyle.font());
            CentredWrapRow::markSeparator(separator);
            items_ << separator;
        }
    }
    auto* wrap = new CentredWrapRow(items_);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"radioPageTagScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(wrap);
    row_ = scroll;
    wrap_ = wrap;
    fitHeight();

    if (tags_.size() < collapseFrom) {
        column->addWidget(row_);
        return;
    }
    const auto& l10n = AppLocalizations::of();
    auto* header = new TagBarDisclaimerHeader([this] { setExpanded(!isExpanded()); });
    header->setObjectName(u"radioTagDisclaimer"_s);
    header->setToolTip(l10n.radioTagDisclaimerSubTitle());
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* text = WidgetX::plainLabel(
        l10n.radioTagDisclaimerTitle() + u" "_s + l10n.radioTagDisclaimerSubTitle() + u" "_s,
        header);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignJustify | Qt::AlignVCenter);
    WidgetX::applyTextStyle(text, textStyle);
    // The disclaimer wraps, so its height is held to two text lines plus 2 pixels; the tool tip
    // carries the whole subtitle.
    text->setMaximumHeight(2 * QFontMetrics(textStyle.font()).lineSpacing() + 2);
    headerRow->addWidget(text, 1);
    expandButton_ = new QToolButton(header);
    expandButton_->setObjectName(u"radioTagExpand"_s);
    expandButton_->setAutoRaise(true);
    expandButton_->setIcon(Iconz::icon(Iconz::dropdown()));
    // The button takes its own clicks, so the header under it doesn't also see them and toggle
    // back.
    connect(expandButton_, &QToolButton::clicked, this, [this] { setExpanded(!isExpanded()); });
    headerRow->addWidget(expandButton_, 0, Qt::AlignVCenter);
    disclaimer_ = header;
    column->addWidget(header);
    column->addWidget(row_);
    row_->setVisible(false);
}

void RadioPageTagBar::fitHeight() {
    if (!row_ || !wrap_) return;
    // A width of 0 gives nothing to wrap against, so the row's preferred width stands in.
    const int width = this->width() > 0 ? this->width() : wrap_->sizeHint().width();
    const int wanted = qMin(wrap_->heightForWidth(width), kTagBarMaxRowHeight);
    // Setting the minimum height triggers a new layout, which can lead back here through
    // resizeEvent; an unchanged value is therefore not set again.
    if (row_->minimumHeight() != wanted) row_->setMinimumHeight(wanted);
}

void RadioPageTagBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitHeight();
}

QString RadioPageTagBar::shortTag(const QString& tag) {
    if (tag.size() <= maxTagLength) return tag;
    return tag.left(maxTagLength - 1) + u"…"_s;
}

QStringList RadioPageTagBar::shownTexts() const {
    QStringList texts;
    for (QWidget* item : items_) {
        if (auto* tap = qobject_cast<TapAbleText*>(item)) texts << tap->text();
        if (auto* label = qobject_cast<QLabel*>(item)) texts << label->text();
    }
    return texts;
}

bool RadioPageTagBar::isExpanded() const {
    // isHidden reads the row's own flag, so the answer holds even while the bar isn't on screen;
    // isVisible would be false then.
    return row_ && !row_->isHidden();
}

void RadioPageTagBar::setExpanded(bool expanded) {
    // A bar without the expand button can't be folded, so its row stays visible.
    if (!row_ || !expandButton_) return;
    row_->setVisible(expanded);
}

void RadioPageTagBar::tapTag(int index) {
    if (index < 0 || index >= tags_.size()) return;
    RadioNavigation::searchStationTag(scope_, tags_.at(index));
}
