/*
 * Lays out a header bar over a scrolling column with three collapsible sections, for playlists,
 * stations and podcasts. Each section is a checkable header button followed by its body, and the
 * position in the section list ties the two together. Toggling a header leads to one function that
 * shows or hides bodies and sets arrows, so at most one section is open at a time.
 */
#include "custom_content/view/custom_content_page.h"

#include "common/view/frame/header_bar.h"
#include "custom_content/view/custom_playlists_section.h"
#include "custom_content/view/custom_podcast_section.h"
#include "custom_content/view/custom_station_section.h"
#include "l10n/app_localizations.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CustomContentPage::CustomContentPage(StateScope& scope, QWidget* parent) : QWidget(parent) {
    setObjectName(u"newCustomContent"_s);
    const auto& l10n = AppLocalizations::of();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* title = new QLabel(l10n.customContentTitle(), this);
    title->setObjectName(u"pageTitle"_s);
    // The window's own bar on this page too: in a frameless window it holds the window buttons.
    outer->addWidget(new HeaderBar(scope, title, {}, true, true, this));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* canvas = new QWidget(scroll);
    auto* centring = new QHBoxLayout(canvas);
    auto* body = new QWidget(canvas);
    // A wider canvas leaves the body at 600 pixels in the middle: at 1000 pixels, about 200 stay
    // free on each side.
    body->setMaximumWidth(600);
    centring->addWidget(body);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    auto* description = new QLabel(l10n.customContentDescription(), body);
    description->setWordWrap(true);
    column->addWidget(description);
    scroll->setWidget(canvas);
    outer->addWidget(scroll, 1);

    // The parent must be the body whose layout is the column, because addSection finds that layout
    // through the parent.
    playlists_ = new CustomPlaylistsSection(scope, false, body);
    station_ = new CustomStationSection(scope, body);
    podcast_ = new CustomPodcastSection(scope, body);
    addSection(l10n.playlist(), playlists_);
    addSection(l10n.station(), station_);
    addSection(l10n.podcast(), podcast_);
    column->addStretch(1);
}

void CustomContentPage::addSection(const QString& title, QWidget* body) {
    auto* column = static_cast<QVBoxLayout*>(body->parentWidget()->layout());
    auto* header = new QToolButton(body->parentWidget());
    header->setText(title);
    header->setCheckable(true);
    header->setAutoRaise(true);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setArrowType(Qt::RightArrow);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(header);
    column->addWidget(body);
    body->hide();
    // Taken before the push, so the first section gets 0. The connection keeps this number, so
    // entries must not be removed or reordered.
    const int index = int(sections_.size());
    sections_.push_back(Section{header, body});
    connect(header, &QToolButton::toggled, this, [this, index](bool on) { open(index, on); });
}

// With section 0 open, a click on header 2 arrives as (2, true): 0 and 1 are unchecked and hidden,
// and 2 is shown. A second click arrives as (2, false) and hides only body 2.
void CustomContentPage::open(int index, bool on) {
    for (int i = 0; i < int(sections_.size()); ++i) {
        Section& section = sections_[i];
        if (i == index) {
            section.body->setVisible(on);
        } else if (on) {
            // Without the block, unchecking would emit toggled and enter this function again for
            // the other section.
            const QSignalBlocker block(section.header);
            section.header->setChecked(false);
            section.body->hide();
        }
        // isHidden reports the body's own state even while the page isn't on screen, when
        // isVisible would be false for an open section too.
        section.header->setArrowType(section.body->isHidden() ? Qt::RightArrow : Qt::DownArrow);
    }
}

bool CustomContentPage::isOpen(int index) const {
    return !sections_.at(index).body->isHidden();
}
