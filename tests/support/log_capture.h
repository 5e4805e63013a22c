#pragma once

#include "platform/logger.h"

#include <QString>

#include <memory>
#include <vector>

// Captures log records for the life of the object, as a debug build writes them.
struct LogCapture {
    std::shared_ptr<std::vector<LogRecord>> records = std::make_shared<std::vector<LogRecord>>();
    LogCapture() {
        auto r = records;
        Logger::setDebugBuild(true);
        Logger::setSink([r](const LogRecord& record) { r->push_back(record); });
    }
    ~LogCapture() { Logger::restoreDefaults(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<QString> messages(ReportType type) const {
        std::vector<QString> out;
        for (const auto& r : *records)
            if (r.type == type) out.push_back(r.message);
        return out;
    }
    // Reports of `type` whose message contains `text` (any message when it is empty).
    int count(ReportType type, const QString& text = {}) const {
        int n = 0;
        for (const auto& r : *records) n += r.type == type && r.message.contains(text);
        return n;
    }
    bool anyContains(const QString& text) const {
        for (const auto& r : *records)
            if (r.message.contains(text) || r.trace.contains(text)) return true;
        return false;
    }
};
