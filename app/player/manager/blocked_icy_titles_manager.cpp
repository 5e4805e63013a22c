/*
 * Keeps the words that block a stream title as manager state and writes each edit through to the
 * settings. build() seeds the state from the stored list or, if that has no usable word, from the
 * defaults. add() and remove() set the new state first and then await the write, so readers see an
 * edit before it is stored. blockingWord() looks only at the state.
 */
#include "player/manager/blocked_icy_titles_manager.h"

#include "common/data/preference_keys.h"
#include "platform/async.h"
#include "platform/state/ref.h"
#include "platform/state/state_scope.h"
#include "player/manager/mpv_metadata_history_manager.h"
#include "settings/service/settings_service.h"

#include <QPointer>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

const QString kBlockedTitlesTag = u"BlockedIcyTitlesManager"_s;

QStringList blockedWordsOnce(const QStringList& words) {
    QStringList out;
    for (const QString& word : words) {
        // An empty word would be found in every title.
        if (!word.trimmed().isEmpty() && !out.contains(word)) out << word;
    }
    return out;
}

}  // namespace

const QString BlockedIcyTitlesManager::settingsKey = PreferenceKeys::blockedIcyTitles;

const QStringList BlockedIcyTitlesManager::defaultWords = {
    u".lotto-spot"_s, u"lidl"_s,         u"kaufland"_s, u"Verbraucherinformation"_s,
    u"Werbung"_s,     u"Advertisement"_s};

std::unique_ptr<BlockedIcyTitlesManager> BlockedIcyTitlesManager::fromServices(
    ServiceRegistry& services) {
    return std::make_unique<BlockedIcyTitlesManager>(LazyService<SettingsService>::in(services));
}

QStringList BlockedIcyTitlesManager::build(Ref&) {
    auto settings = settings_.get();
    const QStringList stored =
        blockedWordsOnce(settings->getStringList(settingsKey).value_or(QStringList()));
    // A stored list of nothing but blank words counts as empty too, because blockedWordsOnce() has
    // dropped them by now.
    if (!stored.isEmpty()) return stored;
    // build() must return its value at once, so this write is started without being awaited.
    detachLogged(settings->setValue(settingsKey, QVariant(defaultWords)), kBlockedTitlesTag);
    return defaultWords;
}

QCoro::Task<void> BlockedIcyTitlesManager::add(QString word) {
    // This comparison is case-sensitive, so "Lidl" can be added beside "lidl", although both block
    // the same titles.
    if (word.trimmed().isEmpty() || state().contains(word)) co_return;
    QStringList next = state();
    next << word;
    setState(next);
    // The manager may be destroyed while the write is suspended; the guarded pointer then reads
    // null, and ref() is not touched.
    QPointer<BlockedIcyTitlesManager> self(this);
    co_await store(next);
    if (!self || !self->mounted()) co_return;
    self->ref().read(mpvMetadataHistoryManagerProvider).remove(word);
}

QCoro::Task<void> BlockedIcyTitlesManager::remove(QString word) {
    if (!state().contains(word)) co_return;
    QStringList next = state();
    next.removeAll(word);
    setState(next);
    co_await store(next);
}

QCoro::Task<void> BlockedIcyTitlesManager::store(QStringList words) {
    auto settings = settings_.get();
    co_await settings->setValue(settingsKey, QVariant(words));
}

std::optional<QString> BlockedIcyTitlesManager::blockingWord(const QString& title) const {
    const QString lower = title.toLower();
    for (const QString& word : state()) {
        // A match inside a longer word counts: "lidl" blocks "Lidlradio".
        if (lower.contains(word.toLower())) return word;
    }
    return std::nullopt;
}
