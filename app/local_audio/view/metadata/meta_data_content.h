#pragma once

#include "common/data/audio.h"
#include "local_audio/data/change_local_meta_data_state.h"
#include "local_audio/manager/change_local_meta_data_manager.h"
#include "platform/state/watch.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QPushButton;
class QScrollArea;
class LocalMetadataCovers;
class LocalMetdadataItems;
class StateScope;

// The metadata of one title or station; for a local title also its tag editor.
class MetaDataContent : public QWidget {
    Q_OBJECT
public:
    MetaDataContent(StateScope& scope, const Audio& audio, QWidget* parent = nullptr);

    // Opens the dialog over `context` and returns at once.
    static void show(StateScope& scope, const Audio& audio, QWidget* context);
    // The localized text of a failed save.
    static QString errorText(const ChangeMetadataError& error);

    QPushButton* saveButton() const { return save_; }
    LocalMetadataCovers* covers() const { return covers_; }
    LocalMetdadataItems* items() const { return items_; }
    // Saves the draft, then shows the failure, if any.
    QCoro::Task<void> save();

    // After a save: the lists that may show the title read it again.
    static void refreshListsAfterSave(StateScope& scope, const Audio& audio);
    // The dialog's width in a window this wide: 40 % of it, from 300 to 560.
    static int widthFor(int windowWidth);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int coverSide(int width) const;
    void onState(const ChangeLocalMetaDataState* previous, const ChangeLocalMetaDataState& next);

    StateScope& scope_;
    Audio audio_;
    Watch<ChangeLocalMetaDataManager> manager_;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QPushButton* save_ = nullptr;
    LocalMetadataCovers* covers_ = nullptr;
    LocalMetdadataItems* items_ = nullptr;
};
