/*
 * Builds the page from sections made by the SettingsSections service and scrolls to one of them by
 * index. sections_ holds one slot for each index, empty where no section exists, so that an index
 * means the same here as in the header's constants. The first showEvent() puts off the scroll to
 * the next turn of the event loop, and scrollToSection() then turns the index into a scroll bar
 * value.
 */
#include "settings/view/settings_page.h"

#include "common/view/controls/search_button.h"
#include "common/view/frame/header_bar.h"
#include "l10n/app_localizations.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_scroll_index.h"
#include "settings/view/settings_sections.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

SettingsPage::SettingsPage(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(u"settingsPage"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QLabel(AppLocalizations::of().settings(), this);
    title->setObjectName(u"pageTitle"_s);
    auto* search = new SearchButton(scope_, false, this);
    search->setContentsMargins(5, 0, 5, 0);
    column->addWidget(new HeaderBar(scope_, title, {search}, true, true, this));

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(u"settingsList"_s);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(u"settingsListContent"_s);
    list_ = new QVBoxLayout(content);
    list_->setSpacing(0);
    for (int index = 0; index < sectionCount; ++index) {
        QWidget* section = createSection(index);
        // Stored even when null; skipping it would shift the index of every later section.
        sections_ << section;
        if (!section) continue;
        // Each section gets a wrapper that carries its padding. scrollToSection() relies on it as
        // the section's direct parent.
        auto* padded = new QWidget(content);
        auto* padding = new QVBoxLayout(padded);
        padding->setContentsMargins(20, 0, 20, 20);
        section->setParent(padded);
        padding->addWidget(section);
        list_->addWidget(padded);
    }
    // Takes the spare height, so that a short list stays at the top and is not spread out.
    list_->addStretch(1);
    scroll_->setWidget(content);
    column->addWidget(scroll_, 1);
}

QWidget* SettingsPage::createSection(int index) const {
    auto sections = scope_.services().find<SettingsSections>();
    // Without the service every slot is empty and the page shows just its header.
    return sections ? sections->create(index) : nullptr;
}

QWidget* SettingsPage::section(int index) const {
    // An index out of range gives null, and so does a section that has been deleted, since the
    // slots are QPointers.
    return index >= 0 && index < sections_.size() ? sections_[index].data() : nullptr;
}

int SettingsPage::sidePaddingFor(int windowWidth) {
    // Half of what exceeds 900 goes to each side: a window of 1200 gives 150, one of 900 or less
    // gives 0.
    return windowWidth > maxContentWidth ? (windowWidth - maxContentWidth) / 2 : 0;
}

void SettingsPage::updateSidePadding() {
    // Measures the whole window and not the page, so a side panel counts towards the width.
    const int padding = sidePaddingFor(window()->width());
    // Most useful in narrow windows, where the padding stays 0 and a resize need not set the
    // margins again.
    if (padding == sidePadding_) return;
    sidePadding_ = padding;
    list_->setContentsMargins(padding, 0, padding, 0);
}

void SettingsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateSidePadding();
}

void SettingsPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateSidePadding();
    // Later shows keep the position the user scrolled to.
    if (firstShown_) return;
    firstShown_ = true;
    // After the first frame, once the list has its geometry.
    QPointer<SettingsPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->scrollToSection(self->scope_.read(settingsScrollIndexProvider).state());
    });
}

void SettingsPage::scrollToSection(int index, bool animated) {
    // A section not on the page yet: the next one that is, else the end.
    QWidget* target = nullptr;
    // A negative index starts at 0. If 3 and 4 are empty, index 3 leads to section 5; an index
    // past the last one finds no target and goes to the end.
    for (int i = std::max(index, 0); i < sectionCount && !target; ++i) target = section(i);
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Applies pending layout changes first, as y() below would otherwise give an old position.
    scroll_->widget()->layout()->activate();
    // The wrapper's y() counts from the top of the list's content, the same measure as the scroll
    // bar's value.
    const int top = target ? target->parentWidget()->y() : bar->maximum();
    // A section near the end can't reach the top of the view: with a top of 1800 and a maximum of
    // 1500, the list stops at 1500.
    const int to = std::clamp(top, bar->minimum(), bar->maximum());
    // Two running animations would both write the bar's value. The QPointer turns null once a
    // finished animation has been deleted.
    if (scrolling_) scrolling_->stop();
    if (!animated || to == bar->value()) {
        bar->setValue(to);
        return;
    }
    auto* animation = new QPropertyAnimation(bar, "value", this);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // No start value is set, so the animation begins at the bar's current value.
    animation->setEndValue(to);
    scrolling_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
