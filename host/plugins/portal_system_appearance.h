#pragma once

#include "common/view/theme/system_appearance.h"

#include <QDBusVariant>

#include <optional>

// Reads "color-scheme" and "accent-color" of the desktop's settings portal
// (org.freedesktop.appearance) over the session bus and follows their changes. Without a
// portal it answers like SystemAppearance.
class PortalSystemAppearance : public SystemAppearance {
    Q_OBJECT
public:
    explicit PortalSystemAppearance(QObject* parent = nullptr);

    bool prefersDark() const override;
    std::optional<QColor> accentColor() const override { return accent_; }
    bool hasPortal() const { return portal_; }

    // The portal's values as they arrive, for tests: 1 prefers dark, 2 prefers light,
    // anything else no preference; an accent of three channels 0..1 (outside: none).
    void applyColorScheme(uint value);
    void applyAccent(double r, double g, double b);

private Q_SLOTS:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void read(const QString& key);

    bool portal_ = false;
    std::optional<bool> portalDark_;
    std::optional<QColor> accent_;
};
