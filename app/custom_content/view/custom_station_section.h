#pragma once

#include "common/data/audio.h"
#include "custom_content/view/url_lookup_section.h"

#include <optional>

class CustomContentWarning;
class StateScope;

// Adds a station by its stream address: the directory's station of that address becomes
// starred.
class CustomStationSection : public UrlLookupSection {
    Q_OBJECT

public:
    // Finds the station of a stream address and stars it; none when the directory has none.
    using Find = std::function<QCoro::Task<std::optional<Audio>>(QString url)>;

    explicit CustomStationSection(StateScope& scope, QWidget* parent = nullptr);
    CustomStationSection(StateScope& scope, Find find, QWidget* parent = nullptr);

    CustomContentWarning* warning() const { return warning_; }

protected:
    QCoro::Task<std::optional<QString>> lookup(QString url) override;

private:
    StateScope* scope_;
    Find find_;
    CustomContentWarning* warning_ = nullptr;
};
