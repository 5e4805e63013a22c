#pragma once

#include "common/view/dialogs/modal_level.h"

#include <QFrame>

class LocationFilter;
class StateScope;

// The location filter as a dialog without title: 20 of padding, corners of radius 50.
class LocationFilterDialog : public QFrame {
    Q_OBJECT
public:
    explicit LocationFilterDialog(StateScope& scope, ModalMode mode = ModalMode::dialog,
                                  QWidget* parent = nullptr);

    LocationFilter* filter() const { return filter_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LocationFilter* filter_;
};
