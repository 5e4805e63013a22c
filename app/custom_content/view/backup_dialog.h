#pragma once

#include "common/data/audio_type.h"
#include "custom_content/manager/backup_manager.h"
#include "platform/state/watch.h"

#include <QWidget>
#include <map>

#include <functional>

#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class ServiceRegistry;
class StateScope;

// The body of the export dialog shown before a reset: one section per store (library,
// stations, podcasts) with its export and a tick that the export sets. A section is open
// while its tick is clear. The ticks live as long as the body.
class BackupDialog : public QWidget {
    Q_OBJECT

public:
    // Each export: false when the user cancelled the choice of folder; throws on failure.
    struct Exports {
        std::function<QCoro::Task<bool>()> localAudio;
        std::function<QCoro::Task<bool>()> radio;
        std::function<QCoro::Task<bool>()> podcast;
    };

    // With the exports of the custom content service of the scope's registry.
    explicit BackupDialog(StateScope& scope, QWidget* parent = nullptr);
    BackupDialog(StateScope& scope, Exports exports, QWidget* parent = nullptr);
    ~BackupDialog() override;

    // The exports of the custom content service, looked up in `services` when they run.
    static Exports defaultExports(ServiceRegistry& services);
    // Opens the dialog (450 × 500, not dismissed by a click beside it) and waits until it
    // closes. Its `ok` remembers the backup only when all three exports were saved.
    static QCoro::Task<void> open(QWidget* context, StateScope& scope);

    // What `ok` does: with every tick set, stores that the backup was saved.
    QCoro::Task<void> confirm();

    QCheckBox* tick(AudioType type) const;
    QPushButton* exportButton(AudioType type) const;
    QToolButton* header(AudioType type) const;
    QLabel* error(AudioType type) const;
    bool isOpen(AudioType type) const;

private:
    struct Section;
    void addSection(AudioType type, const QString& action);
    QCoro::Task<void> runExport(AudioType type);
    void setTick(AudioType type, bool value);
    void apply(const BackupState& state);

    Watch<BackupManager> backup_;
    Exports exports_;
    std::map<AudioType, Section*> sections_;
};
