#pragma once

#include "external_path/service/external_path_service.h"
#include "platform/completer.h"

#include <stdexcept>

// The file and folder dialogs answered by the test: a real one would wait for a user. The
// answers are returned as copies: a task's co_return of a member moves out of it.
class FakeExternalPathService : public ExternalPathService {
public:
    std::optional<QString> folder;
    std::optional<QString> file;
    QStringList files;
    // Dialogs opened so far.
    int asked = 0;
    // When set, a dialog answers only once it completes, so a test can see what waits on it.
    std::optional<Future<void>> holdUntil;
    // When set, a dialog fails with this text instead of answering.
    std::optional<QString> failWith;

    // The folder the last folder dialog was to open at.
    QString startDirectory;

    QCoro::Task<std::optional<QString>> getPathOfDirectory(QString start) override {
        startDirectory = start;
        co_await answerLater();
        auto chosen = folder;
        co_return chosen;
    }
    QCoro::Task<std::optional<QString>> getPathOfFile() override {
        co_await answerLater();
        auto chosen = file;
        co_return chosen;
    }
    QCoro::Task<QStringList> getPathsOfFiles() override {
        co_await answerLater();
        auto chosen = files;
        co_return chosen;
    }

private:
    QCoro::Task<void> answerLater() {
        ++asked;
        if (holdUntil) {
            const Future<void> hold = *holdUntil;
            co_await hold;
        }
        if (failWith) throw std::runtime_error(failWith->toStdString());
    }
};
