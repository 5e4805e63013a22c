#include "settings/manager/patch_notes_disposed_managers.h"

#include "platform/plugins/package_info_plugin.h"
#include "platform/service_registry.h"
#include "settings/manager/settings_exception.h"
#include "settings/service/preference_keys.h"
#include "settings/service/settings_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {
QString notesInstalledVersion() {
    return ServiceRegistry::instance().get<PackageInfo>()->version;
}
}  // namespace

bool NotesDisposedManager::build(Ref&) {
    const auto stored = ServiceRegistry::instance().get<SettingsService>()->getString(key_);
    return stored && *stored == notesInstalledVersion();
}

QCoro::Task<void> NotesDisposedManager::disposeNotes() {
    QPointer<ManagerBase> alive(this);
    auto settings = ServiceRegistry::instance().get<SettingsService>();
    const QString key = key_;
    auto storing = settings->setValue(key, QVariant(notesInstalledVersion()));
    const bool stored = co_await std::move(storing);
    if (!stored) throw SettingsException(u"Failed to set string for key: "_s + key);
    if (alive) setState(true);
}

RecentPatchNotesDisposedManager::RecentPatchNotesDisposedManager()
    : NotesDisposedManager(PreferenceKeys::kPatchNotesDisposed) {}

SpecialNotesDisposedManager::SpecialNotesDisposedManager()
    : NotesDisposedManager(PreferenceKeys::kSpecialNotesDisposed) {}
