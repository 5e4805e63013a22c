/*
 * Turns an error and its trace into the address of a prefilled issue form and opens it on a click.
 * The texts are stored as given; reportUrl first strips the addresses in them, then builds title
 * and body, encodes both and sets them as the query. The static methods do the whole conversion
 * without a widget.
 */
#include "common/view/controls/error_report_button.h"

#include "common/view/icons/iconz.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "platform/plugins/url_opener_plugin.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {
const QString kIssuePage = u"https://github.com/tavelune/tavelune/issues/new"_s;
}  // namespace

// A null exception pointer is reported as "Unknown error" instead of being turned into text.
ErrorReportButton::ErrorReportButton(std::exception_ptr error, QString stackTrace, QWidget* parent)
    : ErrorReportButton(error ? ObjectX::textForm(error) : u"Unknown error"_s,
                        std::move(stackTrace), parent) {}

ErrorReportButton::ErrorReportButton(QString errorText, QString stackTrace, QWidget* parent)
    : QPushButton(parent), errorText_(std::move(errorText)), stackTrace_(std::move(stackTrace)) {
    init();
}

void ErrorReportButton::init() {
    setProperty("variant", u"outlined"_s);
    setText(AppLocalizations::of().reportIssue());
    setIcon(Iconz::icon(Iconz::verdel(0xE1EB)));
    setToolTip(issuePage().path());
    connect(this, &QPushButton::clicked, this,
            [this] { UrlOpenerPlugin::open(reportUrl(errorText_, stackTrace_)); });
}

QUrl ErrorReportButton::issuePage() {
    return QUrl(kIssuePage);
}

QString ErrorReportButton::reportTitle(const QString& errorText) {
    const int colon = errorText.indexOf(u':');
    // "SocketException: timed out" becomes "fix: SocketException"; a text without a colon is used
    // whole.
    return u"fix: "_s + (colon < 0 ? errorText : errorText.left(colon));
}

QString ErrorReportButton::redactAddresses(const QString& text) {
    // A match is a scheme, "://" and all that follows up to white space, a quote or an angle
    // bracket, so a comma or closing parenthesis directly after an address belongs to it.
    static const QRegularExpression address(uR"(\b[a-zA-Z][a-zA-Z0-9+.-]*://[^\s"'<>]+)"_s);
    QString out;
    qsizetype last = 0;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // Copies the text between the previous match and this one unchanged; last marks where the
        // previous match ended.
        out += text.mid(last, m.capturedStart() - last);
        QUrl url(m.captured(), QUrl::TolerantMode);
        if (url.isValid()) {
            // Clears the password along with the user name; scheme, host, port and path stay.
            url.setUserInfo({});
            url.setQuery(QString());
            url.setFragment(QString());
            out += url.toString();
        } else {
            out += m.captured();
        }
        last = m.capturedEnd();
    }
    // The rest after the last match, or the whole text if there was none.
    out += text.mid(last);
    return out;
}

QString ErrorReportButton::reportBody(const QString& errorText, const QString& stackTrace) {
    // The error broken into lines of at most 100 characters.
    QString wrapped;
    for (const QString& line : errorText.split(u'\n')) {
        // A line of 250 characters becomes pieces of 100, 100 and 50. An empty line never enters
        // this loop, so the next statement adds its line break.
        for (qsizetype i = 0; i < line.size(); i += 100) wrapped += line.mid(i, 100) + u'\n';
        if (line.isEmpty()) wrapped += u'\n';
    }
    // The error log stands in a code fence that opens before the platform and closes after the
    // trace; the two must stay paired. The trace goes in as it is, without wrapping.
    const QStringList lines{u"**Describe the bug**"_s,
                            QString(),
                            u"A clear and concise description of what the bug is."_s,
                            QString(),
                            u"**To Reproduce**"_s,
                            u"Steps to reproduce the behavior:"_s,
                            u"1. Go to '...'"_s,
                            u"2. Click on '....'"_s,
                            u"3. Scroll down to '....'"_s,
                            u"4. See error"_s,
                            QString(),
                            u"**Screenshots**"_s,
                            u"If applicable, add screenshots to help explain your problem."_s,
                            QString(),
                            u"**Additional context**"_s,
                            u"Add any other context about the problem here."_s,
                            QString(),
                            u"**Error Log**"_s,
                            u"```"_s,
                            u"------------ Platform: ------------"_s,
                            u"Platform: "_s + QSysInfo::kernelType() + u' ' +
                                QSysInfo::productType() + u' ' + QSysInfo::productVersion(),
                            QString(),
                            u"------------ Error: ------------"_s,
                            wrapped + u'\n' + stackTrace + u'\n' + u"```"_s,
                            QString(22, u' ')};
    return lines.join(u'\n');
}

QUrl ErrorReportButton::reportUrl(const QString& errorText, const QString& stackTrace) {
    // Must come before reportBody wraps the text: a long address broken at 100 characters would
    // match only up to the break, and the rest of its query would stay in the report. The title is
    // built from the same stripped text.
    const QString safeText = redactAddresses(errorText);
    QUrl url = issuePage();
    // Every value fully percent-encoded, so "&", "#" or "=" in the error cannot cut or add
    // parameters.
    const QByteArray title = QUrl::toPercentEncoding(reportTitle(safeText));
    const QByteArray body =
        QUrl::toPercentEncoding(reportBody(safeText, redactAddresses(stackTrace)));
    // Percent-encoded values are plain ASCII, so the conversion from Latin-1 loses nothing.
    url.setQuery(QString::fromLatin1("title=" + title + "&body=" + body), QUrl::StrictMode);
    return url;
}
