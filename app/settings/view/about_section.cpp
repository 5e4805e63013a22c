/*
 * Builds the about group of the settings: a version row fed by the release check and a licence
 * row, each with a button that opens a dialog. A change in latestReleaseManagerProvider runs
 * refresh(), which derives ring, title, cursor and download count from the state read at that
 * moment. A click on the title reaches tapTitle() through an event filter, which reads the state
 * again and opens the release page. The tiles hold on to the StateScope, so it must outlive them.
 */
#include "settings/view/about_section.h"

#include "common/view/controls/progress.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/data/project_info.h"
#include "settings/manager/latest_release_manager.h"
#include "settings/service/license_store.h"
#include "settings/view/about_dialog.h"
#include "settings/view/https_link.h"
#include "settings/view/licenses_dialog.h"
#include "settings/view/settings_list_tile.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Gives an empty string when no PackageInfo is registered; the title is then blank unless an
// update is announced.
QString aboutInstalledVersion(ServiceRegistry& registry) {
    return registry.isRegistered<PackageInfo>() ? registry.get<PackageInfo>()->version : QString();
}

QPushButton* aboutOutlinedButton(const QString& text, const QString& name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("variant", u"outlined"_s);
    return button;
}
}  // namespace

// The button is made before the tile, whose constructor takes it, and title_ and ring_ must exist
// before the closing refresh(), which uses both without a null check.
AboutTile::AboutTile(StateScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
    setObjectName(u"aboutTile"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    contributors_ =
        aboutOutlinedButton(AppLocalizations::of().contributors(), u"contributorsButton"_s);
    connect(contributors_, &QPushButton::clicked, this,
            [this] { AboutDialog::open(scope_, this); });
    tile_ = new SettingsListTile(ListTilePosition::first, {}, {}, {}, contributors_);
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    title_ = new QLabel(title);
    title_->setObjectName(u"aboutTitle"_s);
    title_->setTextFormat(Qt::PlainText);
    // A QLabel has no clicked signal, so eventFilter() picks its mouse releases out.
    title_->installEventFilter(this);
    row->addWidget(title_);
    ring_ = new Progress(title);
    ring_->setFixedSize(15, 15);
    ring_->setStrokeWidth(2);
    row->addWidget(ring_);
    row->addStretch(1);
    tile_->setTitleLeading(title);
    column->addWidget(tile_);
    scope_.watch(latestReleaseManagerProvider, this, [this] { refresh(); });
    refresh();
}

// Asks isHidden() because isVisible() is also false while a parent is not shown; the answer thus
// follows refresh() even before the window appears.
bool AboutTile::showsRing() const {
    return !ring_->isHidden();
}

void AboutTile::refresh() {
    const auto& state = scope_.read(latestReleaseManagerProvider).state();
    const auto& l10n = AppLocalizations::of();
    const QString version = aboutInstalledVersion(scope_.services());
    ring_->setVisible(state.isLoading());
    title_->setVisible(!state.isLoading());
    // Known only from an answer: offline or while asking, the count is not 0, it is unknown.
    std::optional<qint64> downloads;
    WidgetX::applyTextStyle(title_, ThemeController::current().textTheme.bodyLarge);
    if (state.hasError()) {
        title_->setText(version);
        title_->setCursor(Qt::ArrowCursor);
    } else if (state.isData()) {
        const LatestReleaseState& release = state.requireValue();
        if (release.tagName) downloads = release.downloads;
        // With an update and the tag v2.1 the title is the localised notice followed by ": v2.1",
        // in green; without an update or without a tag it is the installed version.
        if (release.updateAvailable && release.tagName) {
            QColor green = QColor::fromRgba(ThemeData::successColor);
            if (ThemeController::current().isDark()) green = green.lighter(160);
            QPalette palette = title_->palette();
            palette.setColor(QPalette::WindowText, green);
            title_->setPalette(palette);
            title_->setText(l10n.updateAvailable() + u": "_s + *release.tagName);
        } else {
            title_->setText(version);
        }
        title_->setCursor(release.tagName ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The empty string clears a count left from an earlier state. A known count of 0 is still
    // described, as the optional then holds a value.
    tile_->setDescription(downloads ? l10n.downloadsOfLatestRelease(*downloads) : QString());
}

// The isData() test comes first, so requireValue() and the tag are reached only when there is an
// answer.
void AboutTile::tapTitle() {
    const auto& state = scope_.read(latestReleaseManagerProvider).state();
    if (!state.isData() || !state.requireValue().tagName) return;
    // Also without an update: the link leads to the newest release.
    HttpsLink::open(ProjectInfo::current().releasePage(*state.requireValue().tagName));
}

bool AboutTile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == title_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        tapTitle();
    return QWidget::eventFilter(watched, event);
}

LicenseTile::LicenseTile(StateScope& scope, QWidget* parent) : QWidget(parent) {
    setObjectName(u"licenseTile"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    dependencies_ =
        aboutOutlinedButton(AppLocalizations::of().dependencies(), u"dependenciesButton"_s);
    // The tile keeps no scope member, so the lambda carries a pointer; the LicenseStore is looked
    // up at the click, not when the tile is built.
    connect(dependencies_, &QPushButton::clicked, this, [this, scope = &scope] {
        LicensesDialog::open(scope->services().get<LicenseStore>(), this);
    });
    column->addWidget(new SettingsListTile(ListTilePosition::last, {},
                                           AppLocalizations::of().license(),
                                           ProjectInfo::current().copyright, dependencies_));
}

AboutSection::AboutSection(StateScope& scope, QWidget* parent)
    : SettingsSection(AppLocalizations::of().aboutApp(u"Tavelune"_s), {}, parent) {
    setObjectName(u"aboutSection"_s);
    // AboutTile's row has the first position and LicenseTile's the last, so a further entry
    // belongs between them.
    about_ = new AboutTile(scope);
    license_ = new LicenseTile(scope);
    addEntry(about_);
    addEntry(license_);
}
