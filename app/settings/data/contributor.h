#pragma once

#include <QString>
#include <QtGlobal>

// One contributor of the project's repository, as its contributor list delivers it.
struct Contributor {
    QString login;
    qint64 id = 0;
    QString avatarUrl;
    QString htmlUrl;
    QString type;
    bool siteAdmin = false;
    qint64 contributions = 0;

    bool operator==(const Contributor& other) const = default;
};
