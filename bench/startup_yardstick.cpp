// The yardstick of the start-up probe (startup_bench --yardstick): an empty Qt Widgets window,
// started and measured as the program is. With TAVELUNE_STARTUP_TRACE it writes the same
// moments to stderr: main, application, its first paint (as first-frame, first-page and
// titles) and shown, once that frame has been flushed and the display's server has it.
#include <QApplication>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

bool tracing = false;

void mark(const char* moment) {
    if (!tracing) return;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "tavelune-startup %s %lld\n", moment,
                 static_cast<long long>(std::chrono::nanoseconds(now).count()));
    std::fflush(stderr);
}

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), palette().window());
        if (painted_) return;
        painted_ = true;
        for (const char* moment : {"first-frame", "first-page", "titles"}) mark(moment);
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QGuiApplication::sync();
                mark("shown");
            },
            Qt::QueuedConnection);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    tracing = std::getenv("TAVELUNE_STARTUP_TRACE") != nullptr;
    mark("main");
    QApplication app(argc, argv);
    mark("application");
    EmptyWindow window;
    window.resize(1100, 720);
    window.show();
    return QApplication::exec();
}
