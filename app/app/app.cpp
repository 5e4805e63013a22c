#include "app/app.h"

#include "app/tavelune.h"
#include "platform/logger.h"

#include <QPixmapCache>
#include <QVBoxLayout>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {
QtMessageHandler previousHandler = nullptr;

void viewErrorHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Logger's own reports come back through here: they go on as they are.
    const bool ours = context.category && QByteArrayView(context.category).startsWith("tavelune");
    if (!ours && (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)) {
        QString where;
        if (context.file)
            where = QString::fromUtf8(context.file) + u":"_s + QString::number(context.line);
        Logger::fe(message, where);
        if (type != QtFatalMsg) return;
    }
    if (previousHandler) previousHandler(type, context, message);
}
}  // namespace

void App::installViewErrorHandler() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    previousHandler = qInstallMessageHandler(viewErrorHandler);
}

void App::reportUncaughtError(std::exception_ptr error) {
    Logger::fe(Logger::describe(error));
}

void App::main(QWidget* applicationView) {
    // The title bar is our own widget (drawn by the root view): nothing to wait for.
    // Decoded pictures kept by Qt's own cache; the network images have their own limits.
    QPixmapCache::setCacheLimit(imageCacheBytes / 1024);
    installViewErrorHandler();
    auto* layout = new QVBoxLayout(applicationView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Tavelune(applicationView));
}
