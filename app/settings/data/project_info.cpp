/*
 * Loads the project's data from a bundled JSON resource on first use, shares that one instance and
 * builds release page addresses from it.
 */
#include "settings/data/project_info.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {
// Reports no failure: an unreadable file gives an empty ProjectInfo, and a missing key or one of
// another type leaves its field empty.
ProjectInfo projectInfoLoad() {
    QFile file(u":/about/project.json"_s);
    ProjectInfo info;
    if (!file.open(QIODevice::ReadOnly)) return info;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    info.repositoryOwner = o.value(u"repositoryOwner"_s).toString();
    info.repositoryName = o.value(u"repositoryName"_s).toString();
    info.repositoryPage = QUrl(o.value(u"repositoryPage"_s).toString());
    info.sponsorPage = QUrl(o.value(u"sponsorPage"_s).toString());
    info.sponsorHeading = o.value(u"sponsorHeading"_s).toString();
    const QJsonObject icon = o.value(u"iconAuthor"_s).toObject();
    info.iconAuthor = {icon.value(u"login"_s).toString(), icon.value(u"avatarUrl"_s).toString(),
                       icon.value(u"htmlUrl"_s).toString()};
    for (const QJsonValue& v : o.value(u"credits"_s).toArray())
        info.credits << ProjectInfo::Credit{v[u"text"_s].toString(), v[u"link"_s].toString()};
    info.copyright = o.value(u"copyright"_s).toString();
    return info;
}
}  // namespace

const ProjectInfo& ProjectInfo::current() {
    // Initialised once, even with several threads calling, and valid until the program ends.
    static const ProjectInfo info = projectInfoLoad();
    return info;
}

QUrl ProjectInfo::releasePage(const QString& tag) const {
    QUrl url = repositoryPage;
    // The path is read encoded and set back in strict mode, so the tag's escapes are not encoded
    // twice: "v1/2" ends as "v1%2F2". A trailing slash is cut to avoid "//releases".
    QString path = url.path(QUrl::FullyEncoded);
    if (path.endsWith(u'/')) path.chop(1);
    path += u"/releases/tag/"_s + QString::fromLatin1(QUrl::toPercentEncoding(tag));
    url.setPath(path, QUrl::StrictMode);
    return url;
}
