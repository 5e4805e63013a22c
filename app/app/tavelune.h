#pragma once

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

class VideoFullScreenWindow;
class VideoWakeLock;

class LoggingStateObserver;
class QStackedLayout;
class QTimer;
class StateScope;

// The root view: starts the registry set-up once and shows the splash screen until it has
// finished, the error splash when it failed, and then the root state scope with the themed,
// routed application. A new restart key builds the content again; the set-up, the scope
// and its managers stay.
class Tavelune : public QWidget {
    Q_OBJECT
public:
    enum class Phase { pending, failed, ready };
    using Configure = std::function<QCoro::Task<void>()>;

    // `configure` runs the set-up (configureDependencies by default).
    explicit Tavelune(QWidget* parent = nullptr, Configure configure = {});
    ~Tavelune() override;

    Phase phase() const { return phase_; }
    // What is shown now: a SplashScreen, or the application.
    QWidget* content() const { return content_; }
    StateScope* scope() const { return scope_.get(); }

Q_SIGNALS:
    void phaseChanged(Tavelune::Phase phase);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSetupFinished(std::exception_ptr error);
    void build();
    void showContent(QWidget* content);

    QStackedLayout* stack_ = nullptr;
    QWidget* content_ = nullptr;
    Phase phase_ = Phase::pending;
    std::exception_ptr error_;
    std::unique_ptr<LoggingStateObserver> observer_;
    std::unique_ptr<StateScope> scope_;
    // Kept for the run, after the scope it watches.
    std::unique_ptr<VideoWakeLock> videoWakeLock_;
    std::unique_ptr<VideoFullScreenWindow> videoFullScreen_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    void loadPlayerEngine();
    // From the set-up's end until the player's engine loads: once the application has
    // painted and then not painted for a moment (its first rows are in), at the latest a
    // while after its first paint.
    bool awaitingSettle_ = false;
    QTimer* settle_ = nullptr;
};
