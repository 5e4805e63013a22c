#pragma once

#include "platform/state/watch.h"
#include "radio/data/radio_collection_view.h"
#include "radio/manager/radio_collection_view_manager.h"

#include <QWidget>

class QToolButton;
class QVBoxLayout;
class RadioLibPageControlPanel;
class StateScope;

// The body of the radio page: the chips, the chosen view (starred stations, favourite tags,
// the hearing history, the ignored titles) and a button to the radio settings. Toasts the
// directory connection while shown.
class RadioLibPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int radioSettingsIndex = 3;

    explicit RadioLibPage(StateScope& scope, QWidget* parent = nullptr);

    RadioCollectionView shownView() const { return shown_; }
    QWidget* content() const { return content_; }
    RadioLibPageControlPanel* controlPanel() const { return controlPanel_; }
    QToolButton* settingsButton() const { return settingsButton_; }

private:
    void rebuild();

    StateScope& scope_;
    Watch<RadioCollectionViewManager> view_;
    RadioCollectionView shown_ = RadioCollectionView::stations;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* content_ = nullptr;
    RadioLibPageControlPanel* controlPanel_ = nullptr;
    QToolButton* settingsButton_ = nullptr;
};
