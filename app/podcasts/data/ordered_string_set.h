/*
 * Keeps each text once, in insertion order, by pairing a list that holds the order with a hash set
 * that answers membership. Both must change together: insert and remove consult the set first and
 * touch the list only when the set really changed.
 */
#pragma once

#include <QList>
#include <QSet>
#include <QString>

// A set of texts that remembers the order of insertion.
class OrderedStringSet {
public:
    OrderedStringSet() = default;
    OrderedStringSet(std::initializer_list<QString> values) {
        for (const auto& v : values) insert(v);
    }

    bool insert(const QString& value) {
        if (index_.contains(value)) return false;
        index_.insert(value);
        order_.append(value);
        return true;
    }
    bool remove(const QString& value) {
        if (!index_.remove(value)) return false;
        order_.removeOne(value);
        return true;
    }
    bool contains(const QString& value) const { return index_.contains(value); }
    qsizetype size() const { return order_.size(); }
    bool isEmpty() const { return order_.isEmpty(); }
    void clear() {
        order_.clear();
        index_.clear();
    }
    const QList<QString>& values() const { return order_; }
    auto begin() const { return order_.cbegin(); }
    auto end() const { return order_.cend(); }
    // Order counts: {a, b} and {b, a} hold the same texts but compare unequal.
    friend bool operator==(const OrderedStringSet& a, const OrderedStringSet& b) {
        return a.order_ == b.order_;
    }

private:
    QList<QString> order_;
    QSet<QString> index_;
};
