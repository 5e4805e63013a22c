/*
 * Follows the desktop's dark or light preference and its accent colour through the settings
 * portal. The constructor stops early when the session bus or the portal is absent; otherwise it
 * subscribes to changes and then sends one asynchronous read for each key. The values end up in
 * applyColorScheme and applyAccent, which store them and emit changed only when they differ.
 */
#include "plugins/portal_system_appearance.h"

#include "platform/logger.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {
const QString kService = u"org.freedesktop.portal.Desktop"_s;
const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kInterface = u"org.freedesktop.portal.Settings"_s;
const QString kGroup = u"org.freedesktop.appearance"_s;

// The portal wraps values in one or two variants.
QVariant unwrap(QVariant v) {
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}
}  // namespace

PortalSystemAppearance::PortalSystemAppearance(QObject* parent) : SystemAppearance(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) return;
    if (!bus.interface()->isServiceRegistered(kService).value()) return;
    portal_ = true;
    // Subscribed before the reads, so a change that falls between the two is still seen.
    bus.connect(kService, kPath, kInterface, u"SettingChanged"_s, this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    read(u"color-scheme"_s);
    read(u"accent-color"_s);
}

bool PortalSystemAppearance::prefersDark() const {
    // Without a stored preference, also before the first reply, the base class decides.
    return portalDark_.value_or(SystemAppearance::prefersDark());
}

void PortalSystemAppearance::read(const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"Read"_s);
    call << kGroup << key;
    // Waits at most 3000 ms. A timeout arrives as an error reply and leaves the stored value as it
    // was.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 3000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                QDBusPendingReply<QVariant> reply = *w;
                if (reply.isError()) return;  // an older portal without the key: no preference
                const QVariant value = unwrap(reply.value());
                if (key == u"color-scheme"_s) {
                    // A value that is not a number converts to 0, which counts as no preference.
                    applyColorScheme(value.toUInt());
                } else if (value.canConvert<QDBusArgument>()) {
                    const QDBusArgument arg = value.value<QDBusArgument>();
                    double r = -1, g = -1, b = -1;
                    arg.beginStructure();
                    arg >> r >> g >> b;
                    arg.endStructure();
                    applyAccent(r, g, b);
                }
            });
}

void PortalSystemAppearance::onSettingChanged(const QString& group, const QString& key,
                                              const QDBusVariant& value) {
    if (group != kGroup) return;
    // The colour scheme is taken straight from the signal. An accent change only starts a new
    // read, so its colour arrives later with the reply.
    if (key == u"color-scheme"_s)
        applyColorScheme(unwrap(value.variant()).toUInt());
    else if (key == u"accent-color"_s)
        read(key);
}

void PortalSystemAppearance::applyColorScheme(uint value) {
    std::optional<bool> dark;
    if (value == 1)
        dark = true;
    else if (value == 2)
        dark = false;
    // Going from 1 to 0 clears the preference and emits changed, after which prefersDark answers
    // from the base class; a repeated 1 emits nothing.
    if (dark == portalDark_) return;
    portalDark_ = dark;
    Q_EMIT changed();
}

void PortalSystemAppearance::applyAccent(double r, double g, double b) {
    std::optional<QColor> accent;
    auto inRange = [](double x) { return x >= 0.0 && x <= 1.0; };
    // All three channels must be valid: (1.0, 0.5, 0.0) is stored as a colour, while (-1, -1, -1)
    // clears the one held.
    if (inRange(r) && inRange(g) && inRange(b))
        accent = QColor::fromRgbF(float(r), float(g), float(b));
    if (accent == accent_) return;
    accent_ = accent;
    Q_EMIT changed();
}
