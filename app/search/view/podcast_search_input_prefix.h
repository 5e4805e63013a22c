#pragma once

#include "common/data/directory_country.h"

#include <QToolButton>

#include <optional>

class StateScope;

// The flag in front of the podcast search field: the chosen country's flag, or a red flag
// without one. It opens the location filter.
class PodcastSearchInputPrefix : public QToolButton {
    Q_OBJECT
public:
    static inline const QString noCountryFlag = QStringLiteral("🚩");

    explicit PodcastSearchInputPrefix(StateScope& scope, QWidget* parent = nullptr);

    static QString face(const std::optional<DirectoryCountry>& country);
    void setCountry(const std::optional<DirectoryCountry>& country);
    void openFilter();

private:
    StateScope& scope_;
};
