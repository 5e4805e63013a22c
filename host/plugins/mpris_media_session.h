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

    // Registers the object and takes the bus name. Throws std::runtime_error when the bus is
    // not connected or the name is taken.
    static std::shared_ptr<MprisMediaSession> registerOn(
        QDBusConnection bus, const QString& serviceName = defaultServiceName());
    ~MprisMediaSession() override;

    void setPlaybackState(const MediaSessionState& state) override;
    void setMediaItem(const std::optional<MediaSessionItem>& item) override;

    const MediaSessionState& state() const { return state_; }
    // The MPRIS metadata map of the item (empty without one).
    QVariantMap metadata() const;

private:
    MprisMediaSession(QDBusConnection bus, QString serviceName);
    void emitPropertiesChanged(const QVariantMap& changed);

    QDBusConnection bus_;
    QString serviceName_;
    MprisPlayerAdaptor* player_ = nullptr;
    MediaSessionState state_;
    std::optional<MediaSessionItem> item_;
};
