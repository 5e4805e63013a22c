/*
 * Declares the D-Bus face of the player. Qt exports an adaptor's properties, public slots and
 * signals under the interface named in Q_CLASSINFO, so the property, slot and signal names must
 * match the MPRIS names exactly, capitals included. The properties have no WRITE accessor, so
 * clients can read them but not set them.
 */
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QVariantMap>

#include <algorithm>

class MprisMediaSession;

// org.mpris.MediaPlayer2.Player: the playback state and the commands of the desktop.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate)
    Q_PROPERTY(double MinimumRate READ minimumRate)
    Q_PROPERTY(double MaximumRate READ maximumRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit MprisPlayerAdaptor(MprisMediaSession* session);

    QString playbackStatus() const;
    double rate() const;
    // The desktop cannot set the rate: the range is the rate itself, widened to 1.0 as MPRIS
    // asks.
    double minimumRate() const { return std::min(1.0, rate()); }
    // At rate 1.5 the range is 1.0 to 1.5; at rate 0.5 it is 0.5 to 1.0.
    double maximumRate() const { return std::max(1.0, rate()); }
    QVariantMap metadata() const;
    double volume() const { return 1.0; }
    qlonglong position() const;
    bool canGoNext() const;
    bool canGoPrevious() const;
    bool canPlay() const;
    bool canPause() const;
    bool canSeek() const;
    // MPRIS clients take false here to mean that none of the commands work, whatever the other Can
    // properties say.
    bool canControl() const { return true; }

public Q_SLOTS:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offsetMicroseconds);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong positionMicroseconds);
    void OpenUri(const QString&) {}

Q_SIGNALS:
    // Emitted by MprisMediaSession::setPlaybackState after a jump in position, not by Seek or
    // SetPosition.
    void Seeked(qlonglong positionMicroseconds);

private:
    // Also this adaptor's QObject parent, so the pointer stays valid as long as the adaptor is
    // owned by it.
    MprisMediaSession* session_;
};
