#include <QApplication>
#include <QMainWindow>

#include <clocale>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"tavelune"_s);
    QApplication::setOrganizationDomain(u"brimwell.org"_s);
    QApplication::setApplicationDisplayName(u"Tavelune"_s);
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");

    QMainWindow window;
    window.setMinimumSize(500, 700);
    window.show();
    return QApplication::exec();
}
