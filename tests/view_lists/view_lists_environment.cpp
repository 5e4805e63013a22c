#include "l10n/localization_scope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The English texts for every view of these tests.
class LocalizationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        scope_ = std::make_unique<LocalizationScope>(QStringList{QStringLiteral("en")});
    }
    void TearDown() override { scope_.reset(); }

private:
    std::unique_ptr<LocalizationScope> scope_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new LocalizationEnvironment);

}  // namespace
