#pragma once

#include <QLabel>

// "No lyrics found", centred.
class NoLyricsFound : public QLabel {
    Q_OBJECT
public:
    explicit NoLyricsFound(QWidget* parent = nullptr);
};
