#include "local_audio/service/background_work.h"
#include "support/test_environment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    TestEnvironment::prepareProcess();
    QApplication app(argc, argv);
    TestEnvironment::afterApplication();
    BackgroundWork::setLowersPriority(false);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A filter that selects nothing is a mistyped name, not a pass. A shard may be empty.
    const bool filtered = ::testing::GTEST_FLAG(filter) != "*";
    const bool sharded = qEnvironmentVariableIsSet("GTEST_TOTAL_SHARDS");
    if (result == 0 && filtered && !sharded && !::testing::GTEST_FLAG(list_tests) &&
        ::testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fprintf(stderr, "No test matches the filter '%s'.\n",
                     ::testing::GTEST_FLAG(filter).c_str());
        return 1;
    }
    return result;
}

// The sanitizers' defaults for every test executable, however it is started (ctest, by hand,
// a debugger); ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS in the environment still win.
// Any report fails the test: AddressSanitizer stops at the first error, and
// UndefinedBehaviorSanitizer aborts (the build has -fno-sanitize-recover=undefined;
// halt_on_error covers the one check that recovers, for its suppressions).
#ifdef TAVELUNE_LSAN_SUPPRESSIONS
extern "C" const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=" TAVELUNE_DETECT_LEAKS;
}
extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" TAVELUNE_UBSAN_SUPPRESSIONS;
}
extern "C" const char* __lsan_default_options() {
    return "suppressions=" TAVELUNE_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
#endif
