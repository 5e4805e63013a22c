#pragma once

#include "radio/data/radio_collection_view.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;

// The chips of the radio page's views: stations, tags, hearing history, ignored titles.
class RadioLibPageControlPanel : public QWidget {
    Q_OBJECT
public:
    RadioLibPageControlPanel(RadioCollectionView selected,
                             std::function<void(RadioCollectionView)> onSelected,
                             QWidget* parent = nullptr);

    QList<QAbstractButton*> chips() const { return chips_; }

private:
    QList<QAbstractButton*> chips_;
};
