#pragma once

#include "platform/plugins/accent_color_plugin.h"

#include <QDBusConnection>
#include <QDBusVariant>

class QDBusMessage;

// The accent colour of the desktop's settings portal when it has one (following its
// changes), else the highlight colour of the desktop's palette as it was at start: the
// application's own theme replaces the palette later.
class PortalAccentColor : public AccentColorPlugin {
    Q_OBJECT
public:
    // With a disconnected bus only the palette is used.
    explicit PortalAccentColor(QDBusConnection bus);
    std::optional<QColor> accentColor() const override;

    // The portal's (ddd) colour in a D-Bus reply or signal value; none when absent or out of
    // range (the portal's "unset").
    static std::optional<QColor> parsePortalColor(const QVariant& value);

private Q_SLOTS:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void readPortal();

    QDBusConnection bus_;
    QColor paletteColor_;
    std::optional<QColor> portalColor_;
};
