#pragma once

#include "common/data/audio.h"
#include "local_audio/manager/change_local_meta_data_manager.h"
#include "local_audio/view/metadata/local_metadata_tile_type.h"
#include "platform/state/watch.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedLayout;
class QToolButton;
class LocalCover;
class StateScope;

// Asks the dialog to save the whole draft; the dialog reports the outcome.
using LocalMetadataSave = std::function<void()>;

// One tag's editor: every change goes into the draft; the button saves the whole draft.
class LocalMetadataTile : public QWidget {
    Q_OBJECT
public:
    LocalMetadataTile(StateScope& scope, LocalMetadataTileType type, const Audio& audio,
                      LocalMetadataSave save, QWidget* parent = nullptr);

    LocalMetadataTileType type() const { return type_; }
    QLineEdit* field() const { return field_; }
    QToolButton* button() const { return button_; }
    LocalMetadataTileMarks marks() const { return marks_; }
    // Follows the manager's saved title.
    void refresh();

private:
    StateScope& scope_;
    LocalMetadataTileType type_;
    Audio audio_;
    QLineEdit* field_;
    QToolButton* button_;
    LocalMetadataTileMarks marks_;
};

// The file's path and the seven tag editors.
class LocalMetdadataItems : public QWidget {
    Q_OBJECT
public:
    LocalMetdadataItems(StateScope& scope, const Audio& audio, LocalMetadataSave save,
                        QWidget* parent = nullptr);
    QList<LocalMetadataTile*> tiles() const { return tiles_; }

private:
    Watch<ChangeLocalMetaDataManager> manager_;
    QList<LocalMetadataTile*> tiles_;
};

// The album cover, or the pictures chosen for the draft with their picture types.
class LocalMetadataCovers : public QWidget {
    Q_OBJECT
public:
    LocalMetadataCovers(StateScope& scope, const Audio& audio, QWidget* parent = nullptr);

    // The draft's pictures with every copy of the one at `index` given `pictureType`.
    static QList<MetadataPicture> retyped(const QList<MetadataPicture>& pictures, int index,
                                          int pictureType);

    bool showsAlbumCover() const;
    int page() const { return page_; }
    QComboBox* typeBox() const { return typeBox_; }
    QToolButton* addButton() const { return add_; }
    QToolButton* replaceButton() const { return replace_; }

Q_SIGNALS:
    // A picture file could not be used; the draft is unchanged.
    void failed(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void choosePictures();
    void placeButtons();

    StateScope& scope_;
    Audio audio_;
    Watch<ChangeLocalMetaDataManager> manager_;
    QStackedLayout* stack_;
    QWidget* coverPage_;
    QWidget* picturesPage_;
    QLabel* picture_;
    QComboBox* typeBox_;
    QToolButton* previous_;
    QToolButton* next_;
    QToolButton* add_;
    QToolButton* replace_;
    int page_ = 0;
};
