/*
 * Shows the contributors as a grid of avatars above the project's credits, in a fixed-size dialog
 * placed on a modal overlay. The page builds its frame once and watches the contributors manager;
 * each change runs one refresh that reads the current state, switches the ring and the failure
 * text, and builds the avatar cells anew. Clicks on avatars and credits end in the same link
 * opener, though a cell handles its own mouse events while the page filters those of the credit
 * labels.
 */
#include "settings/view/about_dialog.h"

#include "common/view/controls/progress.h"
#include "common/view/dialogs/modal_overlay.h"
#include "common/view/icons/iconz.h"
#include "common/view/images/safe_network_image.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "settings/data/project_info.h"
#include "settings/manager/contributors_manager.h"
#include "settings/view/https_link.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One contributor: the avatar, clickable when there is a profile, the login as tooltip.
class ContributorCell : public QWidget {
public:
    ContributorCell(ServiceRegistry& services, const Contributor& contributor, QWidget* parent)
        : QWidget(parent), profile_(contributor.htmlUrl) {
        setObjectName(u"contributorCell"_s);
        setFixedSize(50, 50);
        setToolTip(contributor.login);
        if (!profile_.isEmpty()) setCursor(Qt::PointingHandCursor);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // Created without a parent because it has two uses: the cell's whole content when there is
        // no avatar address, or the fallback handed to the network image.
        auto* artist = new QLabel;
        artist->setPixmap(Iconz::icon(Iconz::artist(), {}, 30).pixmap(30, 30));
        artist->setAlignment(Qt::AlignCenter);
        if (contributor.avatarUrl.isEmpty()) {
            column->addWidget(artist);
            return;
        }
        SafeNetworkImage::Params params;
        params.url = contributor.avatarUrl;
        params.width = 50;
        params.height = 50;
        params.fallBackIcon = artist;
        column->addWidget(new SafeNetworkImage(services, params, this));
    }

protected:
    // The event is not passed to the base class, which would ignore it and so send it on to the
    // parent widget.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && !profile_.isEmpty()) HttpsLink::open(profile_);
    }

private:
    QString profile_;
};

}  // namespace

AboutPage::AboutPage(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(u"aboutPage"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the content follow the width of the view, which the wrapped labels need to break their
    // lines.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the usable width the same when the grid fills and the
    // content grows taller.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(10);

    contributors_ = new QWidget(content);
    grid_ = new QGridLayout(contributors_);
    grid_->setContentsMargins(20, 5, 20, 5);
    // Ten cells of 50, nine gaps of 5 and two side margins of 20 make 585, within the dialog's
    // 600. An eleventh column would need 640.
    grid_->setSpacing(5);
    column->addWidget(contributors_);
    auto* ring = new Progress(content);
    ring->setStrokeWidth(3);
    ring_ = ring;
    column->addWidget(ring_, 0, Qt::AlignCenter);
    failure_ = WidgetX::plainLabel({}, content);
    failure_->setObjectName(u"contributorsFailure"_s);
    failure_->setAlignment(Qt::AlignCenter);
    failure_->setWordWrap(true);
    column->addWidget(failure_);

    const ProjectInfo& project = ProjectInfo::current();
    auto* heading = WidgetX::plainLabel(project.sponsorHeading, content);
    heading->setWordWrap(true);
    heading->setContentsMargins(20, 10, 20, 0);
    WidgetX::applyTextStyle(heading, ThemeController::current().textTheme.titleLarge);
    column->addWidget(heading);
    for (const ProjectInfo::Credit& credit : project.credits) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(20, 0, 20, 0);
        auto* dot = new QLabel(content);
        dot->setFixedSize(5, 5);
        dot->setStyleSheet(u"background: palette(text); border-radius: 2px;"_s);
        row->addWidget(dot, 0, Qt::AlignVCenter);
        auto* text = WidgetX::plainLabel(credit.text, content);
        text->setObjectName(u"credit"_s);
        text->setWordWrap(true);
        // Room for three lines and 4 pixels more: a line spacing of 17 gives a limit of 55.
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 3 + 4);
        text->setCursor(Qt::PointingHandCursor);
        // The property does two jobs for eventFilter: it marks the label as a credit and carries
        // the address to open.
        text->setProperty("link", credit.link);
        // A QLabel has no clicked signal, so the page watches the label's mouse events.
        text->installEventFilter(this);
        credits_ << text;
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    auto* copyright = WidgetX::plainLabel(project.copyright, content);
    copyright->setObjectName(u"copyright"_s);
    copyright->setContentsMargins(20, 10, 20, 0);
    column->addWidget(copyright);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // Registered only after the ring, the failure label and the grid exist, since refresh uses all
    // three.
    scope_.watch(contributorsManagerProvider, this, [this] { refresh(); });
    // Fills the page at once from whatever state the manager is already in.
    refresh();
}

bool AboutPage::eventFilter(QObject* watched, QEvent* event) {
    // A credit whose link does not parse as an https address does nothing.
    if (event->type() == QEvent::MouseButtonRelease && watched->property("link").isValid() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        HttpsLink::open(watched->property("link").toString());
    // The event is passed on even after a link was opened, so the label still gets its own mouse
    // release.
    return QWidget::eventFilter(watched, event);
}

bool AboutPage::isLoading() const {
    // Asks for the widget's own hidden flag. isVisible would also be false while the dialog itself
    // is not yet shown, and loading would then go unnoticed.
    return !ring_->isHidden();
}

QList<QWidget*> AboutPage::contributorCells() const {
    // Cells are found by object name among the direct children, so the name set in the cell's
    // constructor must stay the same as this one.
    return contributors_->findChildren<QWidget*>(u"contributorCell"_s, Qt::FindDirectChildrenOnly);
}

void AboutPage::refresh() {
    const auto& state = scope_.read(contributorsManagerProvider).state();
    ring_->setVisible(state.isLoading());
    failure_->setVisible(state.hasError());
    failure_->setText(state.hasError() ? ObjectX::localizedErrorMessage(state.error()) : QString());
    // Deleting a widget also takes it out of the grid layout. The list is a separate copy, so the
    // loop is not disturbed. This comes before the return below, so that no old cells stay beside
    // the ring or the failure text.
    for (QWidget* cell : contributorCells()) delete cell;
    if (!state.isData()) return;
    // Cells of at most 50 across the width of the dialog.
    constexpr int columns = 10;
    int index = 0;
    for (const Contributor& contributor : state.requireValue()) {
        // Filled row by row: index 23 lands in row 2, column 3, both counted from 0.
        grid_->addWidget(new ContributorCell(scope_.services(), contributor, contributors_),
                         index / columns, index % columns);
        ++index;
    }
}

AboutDialog::AboutDialog(StateScope& scope, QWidget* parent) : QWidget(parent) {
    setObjectName(u"aboutDialog"_s);
    setFixedSize(600, 800);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 8, 8);
    auto* title = WidgetX::plainLabel(AppLocalizations::of().contributors(), this);
    WidgetX::applyTextStyle(title, ThemeController::current().textTheme.titleMedium);
    bar->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(u"aboutDialogClose"_s);
    close->setIcon(Iconz::icon(Iconz::close()));
    // The overlay is looked up at the click because the dialog is put on it only after
    // construction. A dialog shown without one ignores the button.
    connect(close, &QToolButton::clicked, this, [this] {
        if (ModalOverlay* overlay = ModalOverlay::of(this)) overlay->close();
    });
    bar->addWidget(close);
    column->addLayout(bar);
    page_ = new AboutPage(scope, this);
    column->addWidget(page_, 1);
}

// The dialog is fully built, its first refresh included, before the overlay receives it. The
// returned pointer is the same dialog the overlay shows.
AboutDialog* AboutDialog::open(StateScope& scope, QWidget* context) {
    auto* dialog = new AboutDialog(scope);
    ModalOverlay::open(context, dialog, true);
    return dialog;
}
