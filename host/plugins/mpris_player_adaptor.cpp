/*
 * Answers the desktop's MPRIS player calls on behalf of the session it is attached to. It keeps no
 * playback state of its own: property reads go to the session's stored state and item, and
 * commands only emit the session's request signals. What a command brings about shows here once a
 * new state is set on the session.
 */
#include "plugins/mpris_player_adaptor.h"

#include "plugins/mpris_media_session.h"

using namespace Qt::StringLiterals;

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisMediaSession* session)
    : QDBusAbstractAdaptor(session), session_(session) {
    // The session's own signals are not passed on to D-Bus; it emits Seeked on this adaptor
    // directly.
    setAutoRelaySignals(false);
}

QString MprisPlayerAdaptor::playbackStatus() const {
    const auto& s = session_->state();
    // Idle wins over playing, and without an item the answer is Stopped even if the state says
    // playing.
    if (s.idle || !session_->item()) return u"Stopped"_s;
    return s.playing ? u"Playing"_s : u"Paused"_s;
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return session_->metadata();
}
double MprisPlayerAdaptor::rate() const {
    return session_->state().rate;
}
qlonglong MprisPlayerAdaptor::position() const {
    // Milliseconds in the state, microseconds on the bus: 1500 becomes 1500000.
    return session_->state().positionMs * 1000;
}
bool MprisPlayerAdaptor::canGoNext() const {
    return session_->state().canGoNext;
}
bool MprisPlayerAdaptor::canGoPrevious() const {
    return session_->state().canGoPrevious;
}
bool MprisPlayerAdaptor::canPlay() const {
    return session_->state().canPlay;
}
bool MprisPlayerAdaptor::canPause() const {
    return session_->state().canPause;
}
bool MprisPlayerAdaptor::canSeek() const {
    return session_->state().canSeek;
}

// Commands the state does not offer have no effect.
void MprisPlayerAdaptor::Next() {
    if (canGoNext()) Q_EMIT session_->nextRequested();
}
void MprisPlayerAdaptor::Previous() {
    if (canGoPrevious()) Q_EMIT session_->previousRequested();
}
void MprisPlayerAdaptor::Pause() {
    if (canPause()) Q_EMIT session_->pauseRequested();
}
void MprisPlayerAdaptor::PlayPause() {
    if (canPause() || canPlay()) Q_EMIT session_->playPauseRequested();
}
void MprisPlayerAdaptor::Stop() {
    Q_EMIT session_->stopRequested();
}
void MprisPlayerAdaptor::Play() {
    if (canPlay()) Q_EMIT session_->playRequested();
}

void MprisPlayerAdaptor::Seek(qlonglong offsetMicroseconds) {
    // A negative offset seeks backwards. The division drops the fraction towards zero, so -1500
    // becomes -1 ms.
    if (canSeek()) Q_EMIT session_->seekByRequested(offsetMicroseconds / 1000);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId,
                                     qlonglong positionMicroseconds) {
    // The desktop names the track it means; a stale one is ignored. A negative position
    // would round to zero on the way to milliseconds.
    if (!canSeek() || positionMicroseconds < 0) return;
    const QVariant current = session_->metadata().value(u"mpris:trackid"_s);
    // The metadata is empty while idle or without an item, so there is no track id to match and
    // the call is dropped.
    if (!current.isValid() || trackId.path() != current.value<QDBusObjectPath>().path()) return;
    Q_EMIT session_->seekRequested(positionMicroseconds / 1000);
}
