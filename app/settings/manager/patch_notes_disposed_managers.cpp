/*
 * Remembers for two kinds of notes whether the user dismissed them for the installed version. The
 * shared base class reads the stored version in build and writes it in disposeNotes; the two
 * subclasses only supply the preference key, so dismissing one kind leaves the other untouched.
 */
#include "settings/manager/patch_notes_disposed_managers.h"

#include "common/data/preference_keys.h"
#include "platform/plugins/package_info_plugin.h"
#include "settings/manager/settings_exception.h"
#include "settings/service/settings_service.h"

#include <QPointer>

using namespace Qt::StringLiterals;

QString NotesDisposedManager::installedVersion() const {
    return package_->version;
}

// Nothing stored counts as not dismissed. With "3.0.0" stored and 3.0.1 installed the result is
// false, so an update brings the notes back.
bool NotesDisposedManager::build(Ref&) {
    const auto stored = settings_->getString(key_);
    return stored && *stored == installedVersion();
}

QCoro::Task<void> NotesDisposedManager::disposeNotes() {
    // The manager may be destroyed during the wait, so this guard is checked before setState.
    QPointer<ManagerBase> alive(this);
    auto settings = settings_.get();
    // A copy, because the error message needs the key after the wait, when key_ may be gone.
    const QString key = key_;
    auto storing = settings->setValue(key, QVariant(installedVersion()));
    const bool stored = co_await std::move(storing);
    // Thrown before the state changes, so notes whose write failed do not count as dismissed.
    if (!stored) throw SettingsException(u"Failed to set string for key: "_s + key);
    if (alive) setState(true);
}

RecentPatchNotesDisposedManager::RecentPatchNotesDisposedManager(
    LazyService<SettingsService> settings, LazyService<PackageInfo> package)
    : NotesDisposedManager(std::move(settings), std::move(package),
                           PreferenceKeys::kPatchNotesDisposed) {}

std::unique_ptr<RecentPatchNotesDisposedManager> RecentPatchNotesDisposedManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<RecentPatchNotesDisposedManager>(
        LazyService<SettingsService>::in(services), LazyService<PackageInfo>::in(services));
}

SpecialNotesDisposedManager::SpecialNotesDisposedManager(LazyService<SettingsService> settings,
                                                         LazyService<PackageInfo> package)
    : NotesDisposedManager(std::move(settings), std::move(package),
                           PreferenceKeys::kSpecialNotesDisposed) {}

std::unique_ptr<SpecialNotesDisposedManager> SpecialNotesDisposedManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<SpecialNotesDisposedManager>(LazyService<SettingsService>::in(services),
                                                         LazyService<PackageInfo>::in(services));
}
