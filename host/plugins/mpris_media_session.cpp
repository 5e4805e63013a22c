/*
 * Publishes the player on the D-Bus session bus as an MPRIS object and keeps the desktop told of
 * what changed. registerOn builds the session, exports it and then claims a bus name; the two
 * adaptors made in the constructor carry the D-Bus interfaces. New data arrives through
 * setPlaybackState and setMediaItem, which take a snapshot of the properties, store the value and
 * let announceChanges send the difference. The player adaptor reads back from this object, so the
 * new value must be stored between the two snapshots.
 */
#include "plugins/mpris_media_session.h"

#include "plugins/mpris_player_adaptor.h"
#include "plugins/mpris_root_adaptor.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <cstdlib>
#include <stdexcept>

using namespace Qt::StringLiterals;

QString MprisMediaSession::objectPath() {
    return u"/org/mpris/MediaPlayer2"_s;
}
QString MprisMediaSession::defaultServiceName() {
    return u"org.mpris.MediaPlayer2.tavelune"_s;
}

MprisMediaSession::MprisMediaSession(QDBusConnection bus, QString serviceName)
    : bus_(std::move(bus)), serviceName_(std::move(serviceName)) {
    // Both adaptors are children of the session, which frees them. ExportAdaptors looks for such
    // children, so they must exist before registerOn exports the object.
    new MprisRootAdaptor(this);
    player_ = new MprisPlayerAdaptor(this);
}

std::shared_ptr<MprisMediaSession> MprisMediaSession::registerOn(QDBusConnection bus,
                                                                 const QString& serviceName) {
    if (!bus.isConnected()) throw std::runtime_error("no D-Bus session bus");
    std::shared_ptr<MprisMediaSession> session(new MprisMediaSession(bus, serviceName));
    if (!bus.registerObject(objectPath(), session.get(), QDBusConnection::ExportAdaptors))
        throw std::runtime_error("the MPRIS object path is taken");
    // Refuse to queue behind another owner: a second instance takes a name of its own.
    const auto take = [&](const QString& name) {
        const auto reply =
            bus.interface()->registerService(name, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        // A failed call counts as a name not taken, as does any answer but ServiceRegistered.
        return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
    };
    // The object is already exported here, so a client that sees the name appear can call it at
    // once.
    if (!take(serviceName)) {
        // With process id 4242 the default name becomes
        // "org.mpris.MediaPlayer2.tavelune.instance4242".
        const QString instanceName =
            serviceName + u".instance"_s + QString::number(QCoreApplication::applicationPid());
        if (!take(instanceName)) {
            bus.unregisterObject(objectPath());
            throw std::runtime_error("the bus names " + serviceName.toStdString() + " and " +
                                     instanceName.toStdString() + " are taken");
        }
        // The destructor gives up serviceName_, so it must hold the name that was really taken.
        session->serviceName_ = instanceName;
    }
    return session;
}

MprisMediaSession::~MprisMediaSession() {
    if (bus_.isConnected()) {
        bus_.unregisterObject(objectPath());
        bus_.unregisterService(serviceName_);
    }
}

QVariantMap MprisMediaSession::metadata() const {
    QVariantMap map;
    // An idle player shows nothing, whatever it played last.
    if (!item_ || state_.idle) return map;
    // A track id must be an object path: a hash of our own id keeps it valid for any text.
    const QByteArray hash =
        QCryptographicHash::hash(item_->id.toUtf8(), QCryptographicHash::Sha1).toHex();
    map.insert(u"mpris:trackid"_s,
               QVariant::fromValue(QDBusObjectPath(u"/org/brimwell/Tavelune/track/"_s +
                                                   QString::fromLatin1(hash))));
    // MPRIS counts in microseconds: 215000 ms becomes 215000000. An unknown duration leaves the
    // key out.
    if (item_->durationMs) map.insert(u"mpris:length"_s, qlonglong(*item_->durationMs * 1000));
    if (item_->artUri) map.insert(u"mpris:artUrl"_s, item_->artUri->toString());
    map.insert(u"xesam:title"_s, item_->title);
    // MPRIS defines the artist as a list of strings, so the single name is wrapped in one.
    if (!item_->artist.isEmpty()) map.insert(u"xesam:artist"_s, QStringList{item_->artist});
    if (!item_->album.isEmpty()) map.insert(u"xesam:album"_s, item_->album);
    return map;
}

// announceChanges compares two of these maps, so a property missing here, such as Position, is not
// announced.
QVariantMap MprisMediaSession::properties() const {
    return {{u"PlaybackStatus"_s, player_->playbackStatus()},
            {u"Rate"_s, player_->rate()},
            {u"MinimumRate"_s, player_->minimumRate()},
            {u"MaximumRate"_s, player_->maximumRate()},
            {u"Metadata"_s, metadata()},
            {u"CanGoNext"_s, state_.canGoNext},
            {u"CanGoPrevious"_s, state_.canGoPrevious},
            {u"CanPlay"_s, state_.canPlay},
            {u"CanPause"_s, state_.canPause},
            {u"CanSeek"_s, state_.canSeek}};
}

void MprisMediaSession::setPlaybackState(const MediaSessionState& state) {
    const QVariantMap before = properties();
    // Compared with the last state before that is overwritten: from 10000 ms, 12000 is no jump but
    // 12001 is, and so is going back to 7000.
    const bool jumped = std::abs(state.positionMs - state_.positionMs) > 2000;
    state_ = state;
    announceChanges(before);
    // Position is not announced as a change; a jump is announced as Seeked.
    if (jumped) Q_EMIT player_->Seeked(state.positionMs * 1000);
}

void MprisMediaSession::setMediaItem(const std::optional<MediaSessionItem>& item) {
    const QVariantMap before = properties();
    item_ = item;
    announceChanges(before);
}

void MprisMediaSession::announceChanges(const QVariantMap& before) {
    QVariantMap changed;
    const QVariantMap after = properties();
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        // Metadata is compared and sent as one value, so a new title alone sends the whole map
        // again.
        if (before.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    }
    if (changed.isEmpty()) return;
    auto signal = QDBusMessage::createSignal(objectPath(), u"org.freedesktop.DBus.Properties"_s,
                                             u"PropertiesChanged"_s);
    // The arguments are the interface, the changed values and the names of properties changed
    // without a value. The last list is empty because each change carries its value.
    signal << u"org.mpris.MediaPlayer2.Player"_s << changed << QStringList();
    bus_.send(signal);
}
