#pragma once

#include <QString>

#include <optional>

// The standard directories, asked of the platform. Tests point them into a temporary folder.
class StandardDirs {
public:
    virtual ~StandardDirs() = default;
    virtual QString library() const;
    virtual QString applicationSupport() const;
    virtual QString documents() const;
    virtual std::optional<QString> downloads() const;
    virtual QString temporary() const;
    virtual QString cache() const;

    static const StandardDirs& instance();
    // Every directory becomes a sub-folder of `root` ("" restores the platform's).
    static void setRootForTest(const QString& root);
};
