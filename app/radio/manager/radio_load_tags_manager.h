#pragma once

#include "common/data/radio_tag_record.h"
#include "radio/manager/radio_connected_manager.h"

#include <QList>

// The directory's tag list for the search page's tag field; loaded once per connection.
class RadioLoadTagsManager : public RadioConnectedManager<QList<RadioTagRecord>> {
protected:
    QCoro::Task<QList<RadioTagRecord>> ask(RadioManager& radio) override {
        return radio.loadTags();
    }
};

inline const Provider<RadioLoadTagsManager> radioLoadTagsManagerProvider{
    "radioLoadTagsManagerProvider"};
