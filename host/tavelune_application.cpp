#include "tavelune_application.h"

#include "app/app.h"
#include "app/splash_screen.h"

#include <QIcon>

using namespace Qt::StringLiterals;

TaveluneApplication::TaveluneApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(u"tavelune"_s);
    setOrganizationDomain(u"brimwell.org"_s);
    setApplicationDisplayName(u"Tavelune"_s);
    setApplicationVersion(QStringLiteral(TAVELUNE_VERSION));
    // The desktop entry installed as <identifier>.desktop, and its icon for the windows.
    setDesktopFileName(identifier());
    setWindowIcon(QIcon(QString::fromLatin1(SplashScreen::iconResource)));
    // The process ends when its last window has closed.
    setQuitOnLastWindowClosed(true);
}

QString TaveluneApplication::identifier() {
    return u"org.brimwell.Tavelune"_s;
}

bool TaveluneApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        App::reportUncaughtError(std::current_exception());
        return false;
    }
}
