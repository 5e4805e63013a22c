#pragma once

#include <QColor>
#include <QObject>

#include <optional>

// What the desktop says about its look: whether it prefers dark, and its accent colour.
// Qt 6.4 has neither: this base reads the dark preference from the platform palette as it was
// before the application set its own, and knows no accent. PortalSystemAppearance asks the
// desktop's settings portal.
class SystemAppearance : public QObject {
    Q_OBJECT
public:
    explicit SystemAppearance(QObject* parent = nullptr);

    virtual bool prefersDark() const { return paletteDark_; }
    virtual std::optional<QColor> accentColor() const { return std::nullopt; }

Q_SIGNALS:
    void changed();

private:
    bool paletteDark_ = false;
};
