#pragma once

#include <QObject>

// Moments of the start-up, for the start-up probe in bench/: with TAVELUNE_STARTUP_TRACE set,
// each is written once to stderr as "tavelune-startup <moment> <steady clock ns>". Without the
// variable nothing is installed and mark() only tests a flag.
//   main        main() entered (after the loader and the static initialisers)
//   application the application object made (Qt and its platform plugin loaded)
//   first-frame the window's first paint (the splash)
//   first-page  the first paint inside the application (the shell and its page)
//   titles      the first paint of the titles list, or of the empty library's message
//   shown       that frame flushed to the display, and taken by it (a round trip to the
//               display's server): what the user sees
class StartupTrace : public QObject {
    Q_OBJECT
public:
    // Reads the variable; call first thing in main().
    static void begin();
    // After the application object exists: watches the paints for the later moments.
    static void watchPaints();
    static void mark(const char* moment);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    bool firstFrame_ = false;
    bool firstPage_ = false;
};
