#pragma once

#include <QString>
#include <QWidget>

#include <exception>

class ErrorRetryBody;
class StateScope;

// A station that could not be looked up: the error with a countdown that looks it up again
// by itself, 5 s more at each attempt, at most 60 s.
class StationErrorPage : public QWidget {
    Q_OBJECT
public:
    StationErrorPage(StateScope& scope, QString uuid, std::exception_ptr error,
                     QWidget* parent = nullptr);

    ErrorRetryBody* body() const { return body_; }

private:
    ErrorRetryBody* body_;
};
