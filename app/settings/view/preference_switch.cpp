/*
 * Binds a switch to one stored bool. A toggle goes to onToggle_ if one is set and otherwise to
 * store(), which writes through the manager of key_. A change of that manager's state comes back
 * through the watch, which redraws the switch and emits storedChanged, so the manager's state and
 * not the click decides what is shown in the end.
 */
#include "settings/view/preference_switch.h"

#include "platform/async.h"
#include "platform/logger.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"

#include <QPointer>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

PreferenceSwitch::PreferenceSwitch(StateScope& scope, const Setting<bool>& setting, QWidget* parent)
    : CommonSwitch(false, {}, parent),
      scope_(scope),
      key_(setting.key()),
      whenUnset_(setting.defaultValue()) {
    setObjectName(key_);
    setOnChanged([this](bool on) {
        if (onToggle_) {
            onToggle_(on);
            return;
        }
        store(on);
    });
    scope_.watch(settingsBoolManagerProvider(key_), this, [this] {
        showStored();
        Q_EMIT storedChanged(shownValue());
    });
    // The base class is built as off, so the stored value has to be put in here.
    showStored();
}

SettingsListTile* PreferenceSwitch::tile(StateScope& scope, const Setting<bool>& setting,
                                         ListTilePosition position, const QString& title,
                                         const QString& description) {
    return new SettingsListTile(position, {}, title, description,
                                new PreferenceSwitch(scope, setting));
}

bool PreferenceSwitch::shownValue() const {
    // The default stands in for a missing value, not for false: with a default of true, a stored
    // false still gives false.
    return scope_.read(settingsBoolManagerProvider(key_)).state().value_or(whenUnset_);
}

void PreferenceSwitch::showStored() {
    // Without the blocker, setChecked() would send its signals as if the user had toggled,
    // although the value comes from the store.
    const QSignalBlocker quiet(this);
    setChecked(shownValue());
    update();
}

void PreferenceSwitch::store(bool value) {
    // The lambda captures nothing and takes all it needs as parameters, which live in the
    // coroutine frame; captures would die with the lambda at the end of this call. The QPointer
    // covers a switch deleted while the write is pending.
    auto storing = [](StateScope* scope, QPointer<PreferenceSwitch> self, QString key,
                      bool value) -> QCoro::Task<void> {
        try {
            auto storing = scope->read(settingsBoolManagerProvider(key)).set(value);
            co_await std::move(storing);
        } catch (...) {
            Logger::e(std::current_exception(), u"PreferenceSwitch"_s);
        }
        // Reached after success and failure alike; after a failed write it turns the switch back.
        if (self) self->showStored();
    }(&scope_, QPointer<PreferenceSwitch>(this), key_, value);
    detachLogged(std::move(storing), u"PreferenceSwitch"_s);
}
