#pragma once

#include <QHash>

#include <functional>

class QWidget;

// The sections of the settings page by their index. A section that shows a feature's state
// comes from that feature; the shell registers them all here before the page is built. Lives
// in the ServiceRegistry.
class SettingsSections {
public:
    using Factory = std::function<QWidget*()>;

    void set(int index, Factory section) { sections_[index] = std::move(section); }
    // The section's view, or null when none is registered at `index`.
    QWidget* create(int index) const {
        const auto it = sections_.constFind(index);
        return it != sections_.constEnd() && *it ? (*it)() : nullptr;
    }

private:
    QHash<int, Factory> sections_;
};
