/*
 * Turns the short report calls into one path: e, w, i, o and fe fill in a type and pass everything
 * to r. There a report is dropped in a release build, given the category of the calling file, then
 * handed to the sink if one is set, or else filtered by the category's rules and printed. The sink
 * is shared by the whole process and guarded by sinkMutex; the override of the build kind is
 * shared too and lies outside that lock.
 */
#include "platform/logger.h"

#include "platform/log_categories.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

using namespace Qt::StringLiterals;

PrintWhen Logger::printWhen = PrintWhen::onlyInDebug;

namespace {

#ifdef TAVELUNE_DEBUG_LOG
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif

// Reports come from the UI thread and from background workers.
QMutex& sinkMutex() {
    // Made on first use, so a report from another file's static initialisation finds it ready.
    static QMutex mutex;
    return mutex;
}
Logger::Sink& sink() {
    static Logger::Sink s;
    return s;
}
int& debugOverride() {  // -1: as built, 0: release, 1: debug
    static int value = -1;
    return value;
}

bool isDebugBuild() {
    const int o = debugOverride();
    return o < 0 ? kDebugBuild : o == 1;
}

// Object lines are the chattiest, errors the ones to keep.
QtMsgType levelOf(ReportType type) {
    switch (type) {
        case ReportType::objectInfo:
            return QtDebugMsg;
        case ReportType::info:
            return QtInfoMsg;
        case ReportType::warning:
            return QtWarningMsg;
        case ReportType::viewError:
        case ReportType::error:
            return QtCriticalMsg;
    }
    // Reached just by a value outside the enum; with no default above, compilers can warn about a
    // new ReportType that has no level.
    return QtDebugMsg;
}

}  // namespace

QString Logger::typeName(ReportType type) {
    switch (type) {
        case ReportType::info:
            return u"info"_s;
        case ReportType::objectInfo:
            return u"objectInfo"_s;
        case ReportType::warning:
            return u"warning"_s;
        case ReportType::viewError:
            return u"viewError"_s;
        case ReportType::error:
            return u"error"_s;
    }
    return {};
}

void Logger::e(const QString& message, const QString& tag, const QString& trace, bool useDebugPrint,
               Where where) {
    r(message, ReportType::error, tag, trace, useDebugPrint, where);
}

void Logger::e(const std::exception& error, const QString& tag, const QString& trace,
               bool useDebugPrint, Where where) {
    r(QString::fromUtf8(error.what()), ReportType::error, tag, trace, useDebugPrint, where);
}

void Logger::e(const std::exception_ptr& error, const QString& tag, const QString& trace,
               bool useDebugPrint, Where where) {
    r(describe(error), ReportType::error, tag, trace, useDebugPrint, where);
}

void Logger::w(const QString& message, const QString& tag, const QString& trace, Where where) {
    // The fixed true sends warnings through Qt's message handler; among these short calls, e lets
    // its caller choose stderr instead.
    r(message, ReportType::warning, tag, trace, true, where);
}

void Logger::i(const QString& message, const QString& tag, const QString& trace, Where where) {
    r(message, ReportType::info, tag, trace, true, where);
}

void Logger::o(const QString& tag, bool created, Where where) {
    r(u"Instance "_s + (created ? u"created"_s : u"disposed"_s), ReportType::objectInfo, tag, {},
      true, where);
}

void Logger::fe(const QString& error, const QString& trace, Where where) {
    r(error, ReportType::viewError, u"QtMessage"_s, trace, true, where);
}

void Logger::r(const QString& message, ReportType type, const QString& tag, const QString& trace,
               bool useDebugPrint, Where where) {
    switch (printWhen) {
        case PrintWhen::onlyInDebug:
            // Comes before the sink, so in a release build a sink receives nothing either unless
            // setDebugBuild(true) was called.
            if (!isDebugBuild()) return;
            break;
    }
    const QLoggingCategory& category = LogCategories::forFile(where.file_name());
    LogRecord record{message, type, tag, trace, useDebugPrint, category.categoryName()};
    {
        // Held while the sink runs, so sink calls come one at a time and setSink returns only when
        // no report is still inside the old sink. QMutex is not recursive: a sink that logs or
        // calls setSink would wait for itself. The lock ends with this block, before any printing.
        QMutexLocker lock(&sinkMutex());
        if (sink()) {
            sink()(record);
            return;
        }
    }
    const QtMsgType level = levelOf(type);
    // QMessageLogger does not consult the category's rules itself, so they are applied here, for
    // both ways of printing. The sink above has already had its turn and sees reports that the
    // rules turn off.
    if (!category.isEnabled(level)) return;
    // A warning "late" with tag "Feed" becomes "[warning] Feed: late"; a trace follows on its own
    // line.
    QString line = u"["_s + typeName(type) + u"]"_s;
    if (!tag.isEmpty()) line += u" "_s + tag + u":"_s;
    line += u" "_s + message;
    if (!trace.isEmpty()) line += u"\n"_s + trace;
    if (useDebugPrint) {
        // Goes through Qt's message handler, so it lands where Qt's own output does.
        const QMessageLogger logger(where.file_name(), int(where.line()), where.function_name(),
                                    category.categoryName());
        switch (level) {
            case QtDebugMsg:
                // Without noquote QDebug would put the line in quotes and escape the line break
                // before the trace.
                logger.debug().noquote() << line;
                break;
            case QtInfoMsg:
                logger.info().noquote() << line;
                break;
            case QtWarningMsg:
                logger.warning().noquote() << line;
                break;
            default:
                logger.critical().noquote() << line;
                break;
        }
    } else {
        // Background workers print straight to stderr, unbuffered.
        const QByteArray bytes = line.toUtf8() + '\n';
        // One call for the whole line with its newline, so that lines from several workers do not
        // mix.
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    }
}

QString Logger::describe(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered before the try.
    if (!error) return u"unknown error"_s;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"unknown error"_s;
    }
}

void Logger::setSink(Sink s) {
    QMutexLocker lock(&sinkMutex());
    sink() = std::move(s);
}

void Logger::setDebugBuild(bool debug) {
    debugOverride() = debug ? 1 : 0;
}

void Logger::restoreDefaults() {
    // Takes the mutex itself, so the caller must not hold it.
    setSink({});
    debugOverride() = -1;
    printWhen = PrintWhen::onlyInDebug;
}
