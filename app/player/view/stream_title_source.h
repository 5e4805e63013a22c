#pragma once

#include <QObject>
#include <QString>

// The title a radio stream announces now ("icy-title"), for the player's title line. The
// stream-title feature provides it; without one, no stream title is known.
class StreamTitleSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString icyTitle() const = 0;
Q_SIGNALS:
    void changed();
};
