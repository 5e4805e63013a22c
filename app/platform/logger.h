#pragma once

#include <QString>

#include <exception>
#include <functional>

enum class ReportType { info, objectInfo, warning, viewError, error };

enum class PrintWhen { onlyInDebug };

// One report as handed to Logger::r.
struct LogRecord {
    QString message;
    ReportType type = ReportType::info;
    QString tag;
    QString trace;
    bool useDebugPrint = true;
    // The logging category of the folder the report came from (platform/log_categories.h).
    const char* category = "tavelune";
};

// The one logging facade. Debug builds write through the logging category of the calling
// line's folder, so QT_LOGGING_RULES filters them; release builds drop everything. `where`
// is the calling line: leave it to its default.
class Logger {
public:
    static PrintWhen printWhen;

    // The calling line, as std::source_location gives it; that one needs a builtin clang 14
    // lacks with this standard library (the fuzz build), these builtins both compilers have.
    struct Where {
        static constexpr Where current(const char* file = __builtin_FILE(),
                                       int line = __builtin_LINE(),
                                       const char* function = __builtin_FUNCTION()) {
            return Where{file, line, function};
        }
        constexpr const char* file_name() const { return file_; }
        constexpr int line() const { return line_; }
        constexpr const char* function_name() const { return function_; }

        const char* file_;
        int line_;
        const char* function_;
    };

    static void e(const QString& message, const QString& tag = {}, const QString& trace = {},
                  bool useDebugPrint = true, Where where = Where::current());
    static void e(const std::exception& error, const QString& tag = {}, const QString& trace = {},
                  bool useDebugPrint = true, Where where = Where::current());
    static void e(const std::exception_ptr& error, const QString& tag = {},
                  const QString& trace = {}, bool useDebugPrint = true,
                  Where where = Where::current());
    static void w(const QString& message, const QString& tag = {}, const QString& trace = {},
                  Where where = Where::current());
    static void i(const QString& message, const QString& tag = {}, const QString& trace = {},
                  Where where = Where::current());
    static void o(const QString& tag, bool created = true, Where where = Where::current());
    // An uncaught error of the view toolkit (a Qt warning, critical or fatal message).
    static void fe(const QString& error, const QString& trace = {}, Where where = Where::current());
    static void r(const QString& message, ReportType type, const QString& tag,
                  const QString& trace = {}, bool useDebugPrint = true,
                  Where where = Where::current());

    // Text form of an exception, for messages and error states.
    static QString describe(const std::exception_ptr& error);

    // Where reports go instead of the console (an empty sink prints again). Process-wide and
    // not in the service registry: reports come from every thread, also before the registry
    // is filled and after it is reset.
    using Sink = std::function<void(const LogRecord&)>;
    static void setSink(Sink sink);
    // Keeps (true) or drops (false) reports whatever this build is.
    static void setDebugBuild(bool debug);
    // Back to printing as built.
    static void restoreDefaults();

    static QString typeName(ReportType type);
};
