#pragma once

#include "common/view/icons/iconz.h"
#include "l10n/localization_scope.h"
#include "platform/async.h"
#include "platform/clock.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "player/fake_player_engine.h"
#include "player/fake_player_test.h"
#include "player/manager/full_window_mode_manager.h"
#include "player/player_fakes.h"
#include "player/player_test_audios.h"
#include "player/service/player_service.h"
#include "player/view/player_view_slots.h"
#include "settings/manager/settings_manager.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/settings_service.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A real PlayerService on the fake engine, the settings in a temporary file, a root scope
// and the English texts: what every player view needs.
class PlayerViewTest : public FakePlayerTest {
protected:
    void SetUp() override {
        auto store =
            awaitSync(PreferencesStore::load(dir.filePath(QStringLiteral("preferences.json"))));
        settings =
            awaitSync(SettingsService::create(store, std::make_shared<InMemorySecureStore>()));
        ServiceRegistry::instance().registerInstance<SettingsService>(settings);
        ServiceRegistry::instance().registerInstance(viewSlots);
        startPlayer(true);
    }
    void TearDown() override { stopPlayer(); }

    // Plays `audios` from the first and lets every view follow.
    void play(const QList<Audio>& audios, const QString& name = QStringLiteral("q")) {
        awaitSync(service->play(audios, name));
        settle();
    }
    void setBool(const QString& key, bool value) {
        awaitSync(scope->read(settingsBoolManagerProvider(key)).set(value));
        settle();
    }

    LocalizationScope l10n{QStringList{QStringLiteral("en")}};
    QTemporaryDir dir;
    std::shared_ptr<SettingsService> settings;
    // What the views find in the registry; a test fills the slots it needs.
    std::shared_ptr<PlayerViewSlots> viewSlots = std::make_shared<PlayerViewSlots>();
};
