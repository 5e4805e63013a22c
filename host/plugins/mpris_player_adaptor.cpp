#include "plugins/mpris_player_adaptor.h"

#include "plugins/mpris_media_session.h"

#include <algorithm>

using namespace Qt::StringLiterals;

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisMediaSession* session)
    : QDBusAbstractAdaptor(session), session_(session) {
    setAutoRelaySignals(false);
}

QString MprisPlayerAdaptor::playbackStatus() const {
    const auto& s = session_->state();
    if (s.playing) return u"Playing"_s;
    return session_->metadata().isEmpty() ? u"Stopped"_s : u"Paused"_s;
}

QVariantMap MprisPlayerAdaptor::metadata() const {
    return session_->metadata();
}
qlonglong MprisPlayerAdaptor::position() const {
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

void MprisPlayerAdaptor::Next() {
    Q_EMIT session_->nextRequested();
}
void MprisPlayerAdaptor::Previous() {
    Q_EMIT session_->previousRequested();
}
void MprisPlayerAdaptor::Pause() {
    Q_EMIT session_->pauseRequested();
}
void MprisPlayerAdaptor::PlayPause() {
    Q_EMIT session_->playPauseRequested();
}
void MprisPlayerAdaptor::Stop() {
    Q_EMIT session_->stopRequested();
}
void MprisPlayerAdaptor::Play() {
    Q_EMIT session_->playRequested();
}

void MprisPlayerAdaptor::Seek(qlonglong offsetMicroseconds) {
    if (!canSeek()) return;
    const qint64 target =
        std::max<qint64>(0, session_->state().positionMs + offsetMicroseconds / 1000);
    Q_EMIT session_->seekRequested(target);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId,
                                     qlonglong positionMicroseconds) {
    // The desktop names the track it means; a stale one or a negative position is ignored.
    if (!canSeek() || positionMicroseconds < 0) return;
    if (trackId.path() !=
        session_->metadata().value(u"mpris:trackid"_s).value<QDBusObjectPath>().path())
        return;
    Q_EMIT session_->seekRequested(positionMicroseconds / 1000);
}
