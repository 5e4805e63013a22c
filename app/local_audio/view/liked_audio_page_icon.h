#pragma once

#include <QWidget>

// The side-panel picture of the liked titles: the filled heart while the entry is selected,
// else the heart, in the side panel's image box.
class LikedAudioPageIcon : public QWidget {
    Q_OBJECT
public:
    explicit LikedAudioPageIcon(bool selected, QWidget* parent = nullptr);
    bool selected() const { return selected_; }

private:
    bool selected_;
};
