/*
 * Shows the bundled licences: a package list on the left and, for the chosen package, its licence
 * entries as pages. Selecting a row runs choose(), which replaces the LicenseView. In that view
 * NaviBar only emits pageRequested; animateTo() starts the animation, whose ticks set the page and
 * report it back to the bar. The store is loaded on the first show if it is empty, and its changed
 * signal refills the list through rebuild().
 */
#include "settings/view/licenses_dialog.h"

#include "common/view/dialogs/modal_overlay.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "settings/service/bundled_licenses.h"
#include "settings/service/license_store.h"
#include "settings/view/navi_button.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {
// Does nothing when the widget is not inside a ModalOverlay, for example when a dialog is
// constructed on its own.
void licensesCloseDialog(QWidget* inside) {
    if (ModalOverlay* overlay = ModalOverlay::of(inside)) overlay->close();
}
}  // namespace

LicenseText::LicenseText(const LicenseEntry& entry, QWidget* parent) : QWidget(parent) {
    setObjectName(u"licenseText"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    for (const LicenseParagraph& paragraph : entry.paragraphs) {
        auto* text = WidgetX::plainLabel(paragraph.text, content);
        text->setObjectName(u"licenseParagraph"_s);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A centred paragraph is marked by a special indent value, not by a flag of its own.
        // Ordinary indents only widen the left margin: level 2 gives 20 + 16 * 2 = 52.
        const bool centred = paragraph.indent == LicenseParagraph::centeredIndent;
        text->setAlignment(centred ? Qt::AlignHCenter : Qt::AlignLeft);
        text->setContentsMargins(startPadding(paragraph.indent), 20, 20, 20);
        column->addWidget(text);
    }
    // Takes up the spare height, so a short licence stays at the top instead of being spread over
    // the page.
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

NaviBar::NaviBar(int pageCount, QWidget* parent) : QWidget(parent), pageCount_(pageCount) {
    setObjectName(u"naviBar"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 8);
    row->addStretch(1);
    previous_ = new NaviButton(this);
    previous_->setObjectName(u"naviPrevious"_s);
    previous_->setIcon(Iconz::icon(Iconz::goBack()));
    row->addWidget(previous_);
    for (int page = 0; page < pageCount; ++page) {
        auto* mark = new QToolButton(this);
        mark->setObjectName(u"naviMark"_s);
        mark->setCheckable(true);
        mark->setAutoRaise(true);
        mark->setText(u"•"_s);
        // The page number is captured by value, so each mark keeps its own; the bar does not
        // change page itself but waits for setPage().
        connect(mark, &QToolButton::clicked, this, [this, page] { Q_EMIT pageRequested(page); });
        marks_ << mark;
        row->addWidget(mark);
    }
    next_ = new NaviButton(this);
    next_->setObjectName(u"naviNext"_s);
    next_->setIcon(Iconz::icon(Iconz::goNext()));
    row->addWidget(next_);
    // Must come last: it sets the marks and the actions of both buttons, which have to exist by
    // then.
    setPage(0);
}

// An end of the range is expressed by an empty action, which disables the button unless it is
// being held. With 3 pages, page 0 has only next, page 1 has both and page 2 has only previous.
// The actions read page_ when they run, so a held button steps on from the page reached by then.
void NaviBar::setPage(int page) {
    page_ = page;
    for (int i = 0; i < marks_.size(); ++i) marks_[i]->setChecked(i == page);
    if (page > 0)
        previous_->setAction([this] { Q_EMIT pageRequested(page_ - 1); });
    else
        previous_->setAction({});
    if (page < pageCount_ - 1)
        next_->setAction([this] { Q_EMIT pageRequested(page_ + 1); });
    else
        next_->setAction({});
}

LicenseView::LicenseView(const QList<LicenseEntry>& entries, QWidget* parent) : QWidget(parent) {
    setObjectName(u"licenseView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 8, 8);
    // first() must not be called on an empty list, hence both checks; without a name the title
    // stays empty.
    const QString name = !entries.isEmpty() && !entries.first().packages.isEmpty()
                             ? entries.first().packages.first()
                             : QString();
    title_ = WidgetX::plainLabel(name, this);
    WidgetX::applyTextStyle(title_, ThemeController::current().textTheme.titleMedium);
    bar->addWidget(title_, 1);
    close_ = new QToolButton(this);
    close_->setObjectName(u"licenseViewClose"_s);
    close_->setIcon(Iconz::icon(Iconz::close()));
    connect(close_, &QToolButton::clicked, this, [this] { licensesCloseDialog(this); });
    bar->addWidget(close_);
    column->addLayout(bar);
    pages_ = new QStackedWidget(this);
    for (const LicenseEntry& entry : entries) pages_->addWidget(new LicenseText(entry, pages_));
    column->addWidget(pages_, 1);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(animationMs);
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    // position_ is the page as a fraction, and the stack shows the nearest whole one. Going from
    // page 0 to 1, the switch happens when the eased value reaches 0.5. The bar is told on each
    // tick, so its marks follow the visible page and not the target.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        position_ = value.toDouble();
        pages_->setCurrentIndex(currentPage());
        if (bar_) bar_->setPage(currentPage());
    });
    // With a single entry bar_ stays null, which is why the animation handler tests it and why
    // naviBar() can return null.
    if (entries.size() > 1) {
        bar_ = new NaviBar(int(entries.size()), this);
        connect(bar_, &NaviBar::pageRequested, this, &LicenseView::animateTo);
        column->addWidget(bar_);
    }
}

QString LicenseView::title() const {
    return title_->text();
}
int LicenseView::pageCount() const {
    return pages_->count();
}
int LicenseView::currentPage() const {
    // lround() rounds halves away from zero: 0.4 is page 0, 0.5 is page 1 and 1.5 is page 2.
    return int(std::lround(position_));
}

// A page outside the range is ignored. A running animation is stopped and the new one starts from
// position_, so a request made at 0.7 goes on from 0.7 instead of jumping back to a whole page.
void LicenseView::animateTo(int page) {
    if (page < 0 || page >= pageCount()) return;
    animation_->stop();
    animation_->setStartValue(position_);
    animation_->setEndValue(double(page));
    animation_->start();
}

// The dialog shares ownership of the store, which therefore stays alive as long as the dialog
// does.
LicensesDialog::LicensesDialog(std::shared_ptr<LicenseStore> store, QWidget* parent)
    : QWidget(parent), store_(std::move(store)) {
    setObjectName(u"licensesDialog"_s);
    setFixedSize(800, 800);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 8, 8);
    auto* title = WidgetX::plainLabel(AppLocalizations::of().dependencies(), this);
    WidgetX::applyTextStyle(title, ThemeController::current().textTheme.titleMedium);
    bar->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(u"licensesDialogClose"_s);
    close->setIcon(Iconz::icon(Iconz::close()));
    connect(close, &QToolButton::clicked, this, [this] { licensesCloseDialog(this); });
    bar->addWidget(close);
    column->addLayout(bar);
    auto* body = new QHBoxLayout;
    list_ = new QListWidget(this);
    list_->setObjectName(u"licensePackages"_s);
    list_->setFixedWidth(280);
    body->addWidget(list_);
    detail_ = new QWidget(this);
    auto* detail = new QVBoxLayout(detail_);
    detail->setContentsMargins(0, 0, 0, 0);
    body->addWidget(detail_, 1);
    column->addLayout(body, 1);
    connect(list_, &QListWidget::currentRowChanged, this, &LicensesDialog::choose);
    connect(store_.get(), &LicenseStore::changed, this, &LicensesDialog::rebuild);
    // Lists what the store already holds, since a store filled earlier need not signal a change
    // again.
    rebuild();
}

void LicensesDialog::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A widget can be shown more than once; only the first time may start a load.
    if (shownOnce_) return;
    shownOnce_ = true;
    // Filled once per process; later openings reuse it.
    if (store_->isEmpty())
        detachLogged(store_->load(BundledLicenses::entries()), u"LicensesDialog"_s);
}

// Clearing the list would emit currentRowChanged and so run choose(), which deletes the view; the
// blocker keeps that from happening while the names are replaced.
void LicensesDialog::rebuild() {
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(store_->packages());
}

// The old view goes first, so a row of -1, meaning no selection, leaves the right side empty. The
// row is an index into store_->packages(), so the list must show the names in exactly that order.
void LicensesDialog::choose(int row) {
    delete view_;
    view_ = nullptr;
    const QStringList packages = store_->packages();
    if (row < 0 || row >= packages.size()) return;
    view_ = new LicenseView(store_->licenses(packages[row]), detail_);
    detail_->layout()->addWidget(view_);
}

LicensesDialog* LicensesDialog::open(std::shared_ptr<LicenseStore> store, QWidget* context) {
    auto* dialog = new LicensesDialog(std::move(store));
    ModalOverlay::open(context, dialog, true);
    return dialog;
}
