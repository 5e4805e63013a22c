#pragma once

#include <QString>

#include <functional>

// What an error body retries, and how. Two capsules are the same countdown when their ids
// are equal. The retry action outlives the page that made it: capture a QPointer, never a
// raw this.
struct RetryCapsule {
    QString id;
    std::function<void()> onRetry{};
    int attempt = 1;
    bool autoRetry = true;
    int stepSeconds = 5;  // the first wait, and how much each automatic retry adds
    int maxSeconds = 60;  // the longest wait

    RetryCapsule copyWith(int newAttempt) const {
        RetryCapsule c = *this;
        c.attempt = newAttempt;
        return c;
    }
    bool operator==(const RetryCapsule& other) const { return id == other.id; }
    QString toString() const { return QStringLiteral("RetryCapsule(") + id + QLatin1Char(')'); }
};
