#pragma once

#include "platform/lazy_service.h"
#include "platform/state/provider.h"
#include "platform/state/state_manager.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class SettingsService;

// Words that make a stream title count as an advertisement or a jingle. Stored as the
// setting "blockedIcyTitles"; kept in insertion order, each word once.
class BlockedIcyTitlesManager : public StateManager<QStringList> {
public:
    static const QString settingsKey;
    // What a missing or emptied setting starts with.
    static const QStringList defaultWords;

    explicit BlockedIcyTitlesManager(LazyService<SettingsService> settings)
        : settings_(std::move(settings)) {}
    static std::unique_ptr<BlockedIcyTitlesManager> fromServices(ServiceRegistry& services);

    // Also drops the history entry whose title is the word.
    QCoro::Task<void> add(QString word);
    QCoro::Task<void> remove(QString word);

    // The first word `title` contains, compared lower-cased.
    std::optional<QString> blockingWord(const QString& title) const;

protected:
    QStringList build(Ref& ref) override;

private:
    QCoro::Task<void> store(QStringList words);

    LazyService<SettingsService> settings_;
};

inline const Provider<BlockedIcyTitlesManager> blockedIcyTitlesManagerProvider{
    "blockedIcyTitlesManagerProvider", Lifetime::keepAlive, &BlockedIcyTitlesManager::fromServices};
