#pragma once

#include "settings/data/license_entry.h"

#include <optional>

#include <qcoro/qcorotask.h>

// A stream of licence entries, read one at a time; none at its end. A failure throws.
class LicenseEntrySource {
public:
    virtual ~LicenseEntrySource() = default;
    virtual QCoro::Task<std::optional<LicenseEntry>> next() = 0;
    // Ends the stream early; nothing is read after it.
    virtual void close() {}
};
