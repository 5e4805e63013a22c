/*
 * Checks that the side panel's view of the manager follows one held request from loading to its
 * end, emitting a change signal and naming the page that loads in between.
 */
#include "app/play_anywhere/scope_master_play_anywhere.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "play_anywhere/fake_play_anywhere_sources.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(ScopeMasterPlayAnywhere, ShowsWhichEntryLoadsAndTellsTheSidePanelOfEachChange) {
    auto sources = std::make_shared<FakePlayAnywhereSources>();
    sources->hold = true;
    ServiceRegistry::instance().registerInstance<PlayAnywhereSources>(sources);
    {
        // The inner block destroys the panel, then the scope it points to, before the registry is
        // emptied.
        StateScope scope(std::vector<StateObserver*>{});
        ScopeMasterPlayAnywhere panel(&scope);
        EXPECT_FALSE(panel.isLoading());
        QSignalSpy changed(&panel, &MasterPlayAnywhere::changed);
        panel.play(AudioPageType::playlist, u"Mix"_s);
        QCoreApplication::processEvents();
        EXPECT_TRUE(panel.isLoading());
        EXPECT_EQ(panel.pendingPageId(), u"Mix"_s);
        EXPECT_EQ(sources->calls, QStringList{u"playlist:Mix"_s});
        // At least one signal is asked for, so extra notifications do not break the test.
        EXPECT_GE(changed.size(), 1);
        // The fake has no playlist "Mix", so its answer is nullopt; loading must end for a failed
        // request too.
        sources->release();
        settle();
        EXPECT_FALSE(panel.isLoading());
        EXPECT_EQ(panel.pendingPageId(), std::nullopt);
    }
    ServiceRegistry::instance().reset();
}
