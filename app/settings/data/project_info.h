#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The project's own data: its repository on the code-hosting service, the sponsor page, the
// icon author, the credits and the copyright line. Read once from the bundled resource.
struct ProjectInfo {
    struct Credit {
        QString text;
        QString link;
    };
    struct Person {
        QString login;
        QString avatarUrl;
        QString htmlUrl;
    };

    QString repositoryOwner;
    QString repositoryName;
    QUrl repositoryPage;
    QUrl sponsorPage;
    QString sponsorHeading;
    Person iconAuthor;
    QList<Credit> credits;
    QString copyright;

    static const ProjectInfo& current();

    // The page of the release with this tag: the repository page, "releases", "tag" and the
    // tag as one encoded segment, so that "/" or "?" in a tag cannot lead elsewhere.
    QUrl releasePage(const QString& tag) const;
};
