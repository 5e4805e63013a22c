#pragma once

#include "common/data/audio.h"
#include "local_audio/data/change_local_meta_data_state.h"
#include "local_audio/manager/change_local_meta_data_manager.h"
#include "platform/state/watch.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QPushButton;
class LocalMetadataCovers;
class LocalMetdadataItems;

// The metadata of one title or station; for a local title also its tag editor.
class MetaDataContent : public QWidget {
    Q_OBJECT
public:
    explicit MetaDataContent(const Audio& audio, QWidget* parent = nullptr);

    // Opens the dialog over `context` and returns at once.
    static void show(const Audio& audio, QWidget* context);
    // The localized text of a failed save.
    static QString errorText(const ChangeMetadataError& error);

    QPushButton* saveButton() const { return save_; }
    LocalMetadataCovers* covers() const { return covers_; }
    LocalMetdadataItems* items() const { return items_; }
    // Saves the draft, then shows the failure, if any.
    QCoro::Task<void> save();

private:
    void onState(const ChangeLocalMetaDataState* previous, const ChangeLocalMetaDataState& next);

    Audio audio_;
    Watch<ChangeLocalMetaDataManager> manager_;
    QPushButton* save_ = nullptr;
    LocalMetadataCovers* covers_ = nullptr;
    LocalMetdadataItems* items_ = nullptr;
};
