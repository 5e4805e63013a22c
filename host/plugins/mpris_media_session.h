#pragma once

#include "platform/plugins/media_session_plugin.h"

#include <QDBusConnection>
#include <QVariantMap>

#include <memory>

class MprisPlayerAdaptor;

// The system media controls over MPRIS on the session bus.
class MprisMediaSession : public MediaSessionPlugin {
    Q_OBJECT
public:
    static QString objectPath();
    static QString defaultServiceName();

    // Registers the object and takes the bus name, or its ".instance<pid>" form when another
    // player holds it. Throws std::runtime_error when the bus is not connected or both are
    // taken.
    static std::shared_ptr<MprisMediaSession> registerOn(
        QDBusConnection bus, const QString& serviceName = defaultServiceName());
    ~MprisMediaSession() override;

    void setPlaybackState(const MediaSessionState& state) override;
    void setMediaItem(const std::optional<MediaSessionItem>& item) override;

    const MediaSessionState& state() const { return state_; }
    // The bus name taken.
    const QString& serviceName() const { return serviceName_; }
    // The MPRIS metadata map of the item (empty without one and while idle).
    QVariantMap metadata() const;
    const std::optional<MediaSessionItem>& item() const { return item_; }

private:
    MprisMediaSession(QDBusConnection bus, QString serviceName);
    // The player's properties that changes are announced for.
    QVariantMap properties() const;
    // One PropertiesChanged with what differs from `before`; nothing when nothing does.
    void announceChanges(const QVariantMap& before);

    QDBusConnection bus_;
    QString serviceName_;
    MprisPlayerAdaptor* player_ = nullptr;
    MediaSessionState state_;
    std::optional<MediaSessionItem> item_;
};
