/*
 * Turns the bundled index and its text files into a stream of licence entries. entries() reads the
 * whole index at once, but each text is opened and cut into paragraphs only when next() reaches
 * it. A missing text therefore shows up as an exception partway through the stream, while a
 * missing index gives an empty stream.
 */
#include "settings/service/bundled_licenses.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QStringList bundledLicensesTexts(const QJsonValue& v) {
    QStringList out;
    for (const QJsonValue& item : v.toArray()) out << item.toString();
    return out;
}

// Only spaces count: a line that starts with a tab has an indent of 0.
int bundledLicensesLeading(const QString& line) {
    int n = 0;
    while (n < line.size() && line[n] == u' ') ++n;
    return n;
}

class BundledLicenseSource : public LicenseEntrySource {
public:
    explicit BundledLicenseSource(QList<BundledLicenses::IndexEntry> index)
        : index_(std::move(index)) {}

    QCoro::Task<std::optional<LicenseEntry>> next() override {
        if (closed_ || at_ >= index_.size()) co_return std::nullopt;
        // The position moves on before the file is opened, so a call after a failed one continues
        // with the following entry.
        const BundledLicenses::IndexEntry& item = index_[at_++];
        QFile file(u":/licenses/"_s + item.file);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("The licence text " + item.file.toStdString() + " is missing");
        LicenseEntry entry{item.packages,
                           BundledLicenses::paragraphs(QString::fromUtf8(file.readAll()))};
        co_return entry;
    }
    void close() override { closed_ = true; }

private:
    QList<BundledLicenses::IndexEntry> index_;
    qsizetype at_ = 0;
    bool closed_ = false;
};

}  // namespace

QList<BundledLicenses::IndexEntry> BundledLicenses::index() {
    QFile file(u":/licenses/licenses.json"_s);
    QList<IndexEntry> out;
    if (!file.open(QIODevice::ReadOnly)) return out;
    // Malformed JSON gives an empty array and so no entries; a field absent from an object becomes
    // an empty list or string.
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = v.toObject();
        out << IndexEntry{bundledLicensesTexts(o.value(u"packages"_s)),
                          bundledLicensesTexts(o.value(u"links"_s)), o.value(u"file"_s).toString()};
    }
    return out;
}

std::shared_ptr<LicenseEntrySource> BundledLicenses::entries() {
    return std::make_shared<BundledLicenseSource>(index());
}

QList<LicenseParagraph> BundledLicenses::paragraphs(const QString& text) {
    // Three newlines in a row match once and leave the third at the start of the next block, which
    // is why blank lines at a block's edges are stripped below.
    static const QRegularExpression blank(u"\\n[ \\t\\f]*\\n"_s);
    QList<LicenseParagraph> out;
    QString normalised = text;
    // A form feed beside a newline becomes a blank line and so ends the paragraph.
    normalised.replace(u"\r\n"_s, u"\n"_s).replace(u'\f', u'\n');
    for (const QString& block : normalised.split(blank, Qt::SkipEmptyParts)) {
        QStringList lines = block.split(u'\n');
        while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
        // A block of blanks alone yields no paragraph, and lines.first() below needs at least one
        // line.
        if (lines.isEmpty()) continue;
        bool centred = true;
        for (const QString& line : lines) centred = centred && bundledLicensesLeading(line) >= 10;
        QStringList trimmed;
        for (const QString& line : lines) trimmed << line.trimmed();
        // Lines indented by 12 and 9 are not centred, and the first gives level 12 / 4 = 3; a
        // first line indented by 20 would give 5 and is capped at 4.
        const int indent = centred ? LicenseParagraph::centeredIndent
                                   : std::min(bundledLicensesLeading(lines.first()) / 4, 4);
        out << LicenseParagraph{trimmed.join(u' '), indent};
    }
    return out;
}
