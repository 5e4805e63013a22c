/*
 * Builds a real settings service over a preferences file and an in-memory secure store, so that a
 * test can change settings and then look at the bytes on disk.
 */
#pragma once

#include "common/data/preference_keys.h"
#include "platform/async.h"
#include "platform/logger.h"
#include "settings/service/in_memory_secure_store.h"
#include "settings/service/settings_service.h"
#include "support/log_capture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

// A preferences file in a temporary folder, the service over it and a fake secure store.
struct SettingsFixture {
    // Declared before path, whose initializer asks it for a file name.
    QTemporaryDir dir;
    QString path = dir.filePath(u"preferences.json"_s);
    std::shared_ptr<InMemorySecureStore> secure = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<SettingsService> service;

    explicit SettingsFixture(QString filePath = {}, bool secureStoreReachable = true) {
        if (!filePath.isEmpty()) path = filePath;
        secure->setReachable(secureStoreReachable);
        open();
    }
    // Calling it again replaces store and service with newly loaded ones over the same path and
    // the same secure store.
    void open() {
        store = awaitSync(PreferencesStore::load(path));
        service = awaitSync(SettingsService::create(store, secure));
    }
    // An empty result means either an empty file or one that could not be opened.
    QByteArray fileBytes() const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
