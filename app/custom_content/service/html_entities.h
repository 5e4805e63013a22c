#pragma once

#include <QChar>
#include <QStringView>

#include <optional>

// The named character entities of HTML 4 ("eacute", "nbsp", ...), which feed readers write
// into OPML titles although XML does not define them.
struct HtmlEntities {
    static std::optional<QChar> find(QStringView name);
};
