#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One "outline" element: its attributes in written order and its child outlines.
struct OpmlOutline {
    QList<std::pair<QString, QString>> attributes{};
    QList<OpmlOutline> children{};

    std::optional<QString> attribute(const QString& name) const {
        for (const auto& [key, value] : attributes)
            if (key == name) return value;
        return std::nullopt;
    }
    // Adds the attribute when the value is present.
    void add(const QString& name, const std::optional<QString>& value) {
        if (value) attributes.append({name, *value});
    }
    friend bool operator==(const OpmlOutline&, const OpmlOutline&) = default;
};
