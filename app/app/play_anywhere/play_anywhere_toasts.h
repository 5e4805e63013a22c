#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class StateScope;

// Shows what play-anywhere does as toasts over `context` (the shell's content view): a
// spinner with "Loading, please wait ..." while a request runs, the user's text of its error,
// and no toast after it started. Lives as long as `context`.
class PlayAnywhereToasts : public QObject {
    Q_OBJECT
public:
    static constexpr auto loadingDuration = std::chrono::seconds(99);

    static PlayAnywhereToasts* install(QWidget* context, StateScope& scope);

private:
    PlayAnywhereToasts(QWidget* context, StateScope& scope);
    QPointer<QWidget> context_;
};
