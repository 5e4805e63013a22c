#pragma once

#include "external_path/service/external_path_service.h"

// The file and folder dialogs answered by the test: a real one would wait for a user. The
// answers are returned as copies: a task's co_return of a member moves out of it.
class FakeExternalPathService : public ExternalPathService {
public:
    std::optional<QString> folder;
    std::optional<QString> file;
    QStringList files;
    // Dialogs opened so far.
    int asked = 0;

    QCoro::Task<std::optional<QString>> getPathOfDirectory() override {
        ++asked;
        auto chosen = folder;
        co_return chosen;
    }
    QCoro::Task<std::optional<QString>> getPathOfFile() override {
        ++asked;
        auto chosen = file;
        co_return chosen;
    }
    QCoro::Task<QStringList> getPathsOfFiles() override {
        ++asked;
        auto chosen = files;
        co_return chosen;
    }
};
