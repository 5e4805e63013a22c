/*
 * Shows three export sections whose ticks mirror the state of the backup manager. A click on a
 * tick and the end of an export both go through setTick to the manager; its change returns through
 * the watch to apply, which sets the ticks and folds or unfolds the sections. An export is a
 * coroutine that can outlast the widget, so it checks a guarded pointer before touching anything
 * again. open puts the body into a confirmation dialog whose ok runs confirm.
 */
#include "custom_content/view/backup_dialog.h"

#include "common/data/audio_type_l10n.h"
#include "common/view/dialogs/confirmation_dialog.h"
#include "custom_content/service/custom_content_service.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/lazy_service.h"
#include "platform/state/state_scope.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The widgets belong to Qt's parent tree; the struct itself belongs to the dialog's map and is
// freed in its destructor.
struct BackupDialog::Section {
    QToolButton* header = nullptr;
    QCheckBox* tick = nullptr;
    QWidget* body = nullptr;
    QPushButton* button = nullptr;
    QLabel* error = nullptr;
};

BackupDialog::BackupDialog(StateScope& scope, QWidget* parent)
    : BackupDialog(scope, defaultExports(scope.services()), parent) {}

BackupDialog::BackupDialog(StateScope& scope, Exports exports, QWidget* parent)
    : QWidget(parent), exports_(std::move(exports)) {
    setObjectName(u"backupDialog"_s);
    setFixedSize(450, 500);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const auto& l10n = AppLocalizations::of();
    addSection(AudioType::local, l10n.exportPlaylistsAndAlbumsToM3UFiles());
    addSection(AudioType::radio, l10n.exportStarredStationsToOpmlFile());
    addSection(AudioType::podcast, l10n.exportPodcastsToOpmlFile());
    column->addStretch(1);
    // The sections must exist by now, because apply looks up all three with at, which throws for a
    // type that was not added.
    backup_ = scope.watch(backupManagerProvider, [this](const BackupState& s) { apply(s); });
    // Applied once by hand, so that the sections start out matching the state without waiting for
    // a change.
    apply(backup_.state());
}

BackupDialog::~BackupDialog() {
    for (auto& [type, section] : sections_) delete section;
}

void BackupDialog::addSection(AudioType type, const QString& action) {
    auto* section = new Section;
    sections_[type] = section;
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    section->header = new QToolButton(box);
    section->header->setText(localizedBackupName(type, AppLocalizations::of()));
    section->header->setCheckable(true);
    section->header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    section->header->setAutoRaise(true);
    section->header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    section->tick = new QCheckBox(box);
    row->addWidget(section->header, 1);
    row->addWidget(section->tick);
    column->addLayout(row);

    section->body = new QWidget(box);
    auto* bodyColumn = new QVBoxLayout(section->body);
    section->button = new QPushButton(action, section->body);
    section->error = new QLabel(section->body);
    section->error->setWordWrap(true);
    section->error->setForegroundRole(QPalette::BrightText);
    section->error->hide();
    bodyColumn->addWidget(section->button);
    bodyColumn->addWidget(section->error);
    column->addWidget(section->body);
    layout()->addWidget(box);

    // Opening or closing a section by its header touches neither the tick nor the manager, and the
    // next apply sets it back to match its tick.
    connect(section->header, &QToolButton::toggled, section->body, [section](bool open) {
        section->body->setVisible(open);
        section->header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
    // clicked comes only from the user, whereas toggled would also fire for the setChecked in
    // apply and send the manager's own state back to it.
    connect(section->tick, &QCheckBox::clicked, this, [this, type](bool on) { setTick(type, on); });
    connect(section->button, &QPushButton::clicked, this,
            [this, type] { detachLogged(runExport(type), u"BackupDialog"_s); });
}

void BackupDialog::setTick(AudioType type, bool value) {
    switch (type) {
        case AudioType::local:
            backup_->setLocalAudio(value);
            break;
        case AudioType::radio:
            backup_->setRadio(value);
            break;
        case AudioType::podcast:
            backup_->setPodcast(value);
            break;
    }
}

void BackupDialog::apply(const BackupState& state) {
    const std::pair<AudioType, bool> ticks[] = {{AudioType::local, state.localAudio},
                                                {AudioType::radio, state.radio},
                                                {AudioType::podcast, state.podcast}};
    for (const auto& [type, on] : ticks) {
        Section* section = sections_.at(type);
        section->tick->setChecked(on);
        section->header->setChecked(!on);
        // Set explicitly because the header emits toggled only when its value changes: a new
        // header is unchecked, so a section that starts ticked would otherwise stay open without
        // an arrow.
        section->body->setVisible(!on);
        section->header->setArrowType(on ? Qt::RightArrow : Qt::DownArrow);
    }
}

QCoro::Task<void> BackupDialog::runExport(AudioType type) {
    QPointer<BackupDialog> alive(this);
    // Freed together with the dialog, so after the await it may be used only once the guard has
    // been checked.
    Section* section = sections_.at(type);
    // A copy: the export may outlive this body.
    const std::function<QCoro::Task<bool>()> run = type == AudioType::local   ? exports_.localAudio
                                                   : type == AudioType::radio ? exports_.radio
                                                                              : exports_.podcast;
    if (!run) co_return;
    // Keeps a second export of the same section from starting while this one runs; the other
    // sections stay usable.
    section->button->setEnabled(false);
    section->error->hide();
    bool saved = false;
    QString failure;
    try {
        auto exporting = run();
        saved = co_await std::move(exporting);
    } catch (...) {
        // Kept as text, because the label may be gone by now; the widgets are touched only after
        // the check below.
        failure = ObjectX::localizedErrorMessage(std::current_exception());
    }
    if (!alive) co_return;
    section->button->setEnabled(true);
    // A cancelled or failed export also clears a tick that was set before, so the tick reflects
    // the latest attempt.
    setTick(type, saved);
    // A failed export says so in its own section, which stays open.
    if (!failure.isEmpty()) {
        section->error->setText(failure);
        section->error->show();
    }
}

QCoro::Task<void> BackupDialog::confirm() {
    const BackupState state = backup_.state();
    // With a tick missing nothing is stored and nothing is reported; the caller goes on as usual.
    if (!(state.localAudio && state.radio && state.podcast)) co_return;
    auto saving = backup_->setBackupSaved();
    co_await std::move(saving);
}

BackupDialog::Exports BackupDialog::defaultExports(ServiceRegistry& services) {
    const auto service = LazyService<CustomContentService>::in(services);
    Exports exports;
    exports.localAudio = [service] { return service->exportPlaylistsAndPinnedAlbumsToM3Us(); };
    exports.radio = [service] { return service->exportStarredStationsToOpmlFile(); };
    exports.podcast = [service] { return service->exportPodcastsToOpmlFile(); };
    return exports;
}

namespace {

// The pointer is a parameter so that it lives in the coroutine's frame; the captures of a
// coroutine lambda would end with the lambda object. The result is true even when confirm stored
// nothing.
QCoro::Task<bool> confirmBackup(QPointer<BackupDialog> body) {
    if (body) {
        auto saving = body->confirm();
        co_await std::move(saving);
    }
    co_return true;
}

}  // namespace

QCoro::Task<void> BackupDialog::open(QWidget* context, StateScope& scope) {
    const auto& l10n = AppLocalizations::of();
    auto* body = new BackupDialog(scope);
    // Lets the confirm callback notice that the body has been deleted instead of calling into it.
    QPointer<BackupDialog> guard(body);
    ConfirmationDialogOptions<bool> options;
    options.title = l10n.exportYourData();
    options.contentWidget = body;
    options.modalLevel = ModalLevel::info;
    options.showCancel = false;
    options.barrierDismissible = false;
    options.confirmLabel = l10n.ok();
    options.onConfirmAsync = [guard] { return confirmBackup(guard); };
    auto showing = ConfirmationDialog<bool>::show(context, std::move(options));
    co_await std::move(showing);
}

QCheckBox* BackupDialog::tick(AudioType type) const {
    return sections_.at(type)->tick;
}
QPushButton* BackupDialog::exportButton(AudioType type) const {
    return sections_.at(type)->button;
}
QToolButton* BackupDialog::header(AudioType type) const {
    return sections_.at(type)->header;
}
QLabel* BackupDialog::error(AudioType type) const {
    return sections_.at(type)->error;
}
bool BackupDialog::isOpen(AudioType type) const {
    // isHidden asks about the body's own flag, so the answer holds before the dialog is shown;
    // isVisible would be false as long as a parent is not visible.
    return !sections_.at(type)->body->isHidden();
}
