#pragma once

#include <QString>

#include <optional>

// The standard directories, asked of the platform. A subclass registered in the service
// registry answers instead (tests point the directories into a temporary folder).
class StandardDirs {
public:
    virtual ~StandardDirs() = default;
    virtual QString library() const;
    virtual QString applicationSupport() const;
    virtual QString documents() const;
    virtual std::optional<QString> downloads() const;
    virtual QString temporary() const;
    virtual QString cache() const;

    // The registered directories, else the platform's.
    static const StandardDirs& instance();
};
