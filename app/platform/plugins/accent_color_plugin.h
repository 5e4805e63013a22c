#pragma once

#include <QColor>
#include <QObject>

#include <optional>

// The system's accent colour; changes arrive as a signal on the UI thread.
class AccentColorPlugin : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~AccentColorPlugin() override = default;
    // None when the system has no accent colour.
    virtual std::optional<QColor> accentColor() const = 0;

Q_SIGNALS:
    void accentColorChanged();
};
