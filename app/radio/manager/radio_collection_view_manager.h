#pragma once

#include "platform/state/state_scope.h"
#include "radio/data/radio_collection_view.h"

// The view the radio page shows; not stored, so every start shows the stations.
class RadioCollectionViewManager : public StateManager<RadioCollectionView> {
public:
    RadioCollectionViewManager() : StateManager(RadioCollectionView::stations) {}
    // Watchers hear only a change.
    void setRadioCollectionView(RadioCollectionView view) { setState(view); }
};

inline const Provider<RadioCollectionViewManager> radioCollectionViewManagerProvider{
    "radioCollectionViewManagerProvider"};
