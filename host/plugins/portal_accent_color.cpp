/*
 * Finds the accent colour by asking the desktop portal, with the palette's highlight colour to
 * fall back on. The constructor subscribes to changes and sends an asynchronous read; reply and
 * signal both go through parsePortalColor into portalColor_, and accentColorChanged is emitted
 * only when that differs. Until the reply arrives, accentColor answers with the palette colour.
 */
#include "plugins/portal_accent_color.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace {
const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearance = u"org.freedesktop.appearance"_s;
const QString accentKey = u"accent-color"_s;
}  // namespace

PortalAccentColor::PortalAccentColor(QDBusConnection bus)
    : bus_(std::move(bus)), paletteColor_(QGuiApplication::palette().color(QPalette::Highlight)) {
    if (!bus_.isConnected()) return;
    // Subscribed before the first read, so a change made while the read is under way is not
    // missed.
    bus_.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                 SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    readPortal();
}

std::optional<QColor> PortalAccentColor::parsePortalColor(const QVariant& value) {
    QVariant v = value;
    // Read answers a variant inside a variant.
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    if (v.userType() != qMetaTypeId<QDBusArgument>()) return std::nullopt;
    // Must be const: on a non-const QDBusArgument, beginStructure is the overload for writing.
    const QDBusArgument arg = v.value<QDBusArgument>();
    if (arg.currentSignature() != u"(ddd)"_s) return std::nullopt;
    double r = -1, g = -1, b = -1;
    arg.beginStructure();
    arg >> r >> g >> b;
    arg.endStructure();
    const auto inRange = [](double c) { return c >= 0.0 && c <= 1.0; };
    // One bad channel rejects the whole colour: (0.2, 0.4, 0.6) passes, (0.2, 0.4, 1.2) gives
    // none.
    if (!inRange(r) || !inRange(g) || !inRange(b)) return std::nullopt;
    return QColor::fromRgbF(float(r), float(g), float(b));
}

void PortalAccentColor::readPortal() {
    auto call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, u"Read"_s);
    call << appearance << accentKey;
    // The watcher is a child of this object, so a reply that comes after its destruction finds no
    // handler.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // No portal, or one without the key: the palette stays the source.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
        const auto color = parsePortalColor(reply.arguments().constFirst());
        // A value that does not parse gives none, which equals the initial portalColor_, so no
        // signal goes out for it.
        if (color == portalColor_) return;
        portalColor_ = color;
        Q_EMIT accentColorChanged();
    });
}

void PortalAccentColor::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value) {
    // The portal sends this signal for its other settings too.
    if (nameSpace != appearance || key != accentKey) return;
    const auto color = parsePortalColor(value.variant());
    if (color == portalColor_) return;
    // When the setting is cleared this becomes none, and accentColor goes back to the palette
    // colour.
    portalColor_ = color;
    Q_EMIT accentColorChanged();
}

std::optional<QColor> PortalAccentColor::accentColor() const {
    if (portalColor_) return portalColor_;
    return paletteColor_;
}
