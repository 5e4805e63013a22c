#pragma once

#include "player/data/mpv_meta_data.h"

#include <QWidget>

#include <optional>

class QPushButton;
class StateScope;

// What a stream announced with one title: its picture, search links for the title and the
// announced values, newest key first.
class MpvMetadataDialog : public QWidget {
    Q_OBJECT
public:
    MpvMetadataDialog(StateScope& scope, std::optional<QString> imageUrl, MpvMetaData metadata,
                      QWidget* parent = nullptr);

    // Opens the dialog over `context` and returns at once.
    static void show(StateScope& scope, std::optional<QString> imageUrl, MpvMetaData metadata,
                     QWidget* context);

    // The row of one announced key, by the key.
    QPushButton* row(const QString& key) const;

private:
    MpvMetaData metadata_;
};
