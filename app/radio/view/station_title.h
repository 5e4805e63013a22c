#pragma once

#include "common/view/controls/elided_label.h"
#include "platform/state/async_value.h"
#include "platform/state/watch.h"
#include "radio/manager/station_name_manager.h"

#include <QString>

#include <optional>

class StateScope;

// The stored name of a station by uuid, as plain text: "..." while it loads or when there
// is none, "Station" when it cannot be read.
class StationTitle : public ElidedLabel {
    Q_OBJECT
public:
    StationTitle(StateScope& scope, QString uuid, QWidget* parent = nullptr);

    static QString textFor(const AsyncValue<std::optional<QString>>& name);

private:
    QString uuid_;
    Watch<StationNameManager> name_;
};
