/*
 * Holds the entries in a list, which sets the order, and a hash from each key to its place in that
 * list, so a lookup needs no search through it. Whatever adds or removes entries must change both,
 * since lookups use the stored place unchecked.
 */
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Texts by text, iterated in the order the keys were first inserted.
class OrderedStringMap {
public:
    using Entry = std::pair<QString, QString>;

    // Replaces the value of a present key in place.
    void insert(const QString& key, const QString& value) {
        if (auto it = index_.constFind(key); it != index_.constEnd()) {
            entries_[*it].second = value;
            return;
        }
        // The size before the append is the new entry's place.
        index_.insert(key, entries_.size());
        entries_.append({key, value});
    }
    bool remove(const QString& key) {
        const auto it = index_.constFind(key);
        if (it == index_.constEnd()) return false;
        entries_.removeAt(*it);
        // Entries behind the removed one move up a place, so the places are numbered anew. A key
        // inserted again later goes to the end.
        index_.clear();
        for (qsizetype i = 0; i < entries_.size(); ++i) index_.insert(entries_[i].first, i);
        return true;
    }
    std::optional<QString> value(const QString& key) const {
        const auto it = index_.constFind(key);
        if (it == index_.constEnd()) return std::nullopt;
        return entries_[*it].second;
    }
    bool contains(const QString& key) const { return index_.contains(key); }
    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    const QList<Entry>& entries() const { return entries_; }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }
    friend bool operator==(const OrderedStringMap& a, const OrderedStringMap& b) {
        // Order counts: the same pairs inserted in another order are unequal.
        return a.entries_ == b.entries_;
    }

private:
    QList<Entry> entries_;
    QHash<QString, qsizetype> index_;
};
