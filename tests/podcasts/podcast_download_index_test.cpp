/*
 * Checks that PodcastDownloadIndex answers nothing while the lazily registered podcast service is
 * unbuilt, and gives the file's path once that service holds the download.
 */
#include "podcasts/service/podcast_download_index.h"
#include "platform/service_registry.h"
#include "podcasts/podcast_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(PodcastDownloadIndexTest, StreamsUntilThePodcastServiceHoldsTheDownloadThenOpensTheFile) {
    PodcastFixture f;
    ServiceRegistry registry;
    bool built = false;
    registry.registerLazySingleton<PodcastService>([&] {
        built = true;
        return f.service;
    });
    PodcastDownloadIndex source(registry);
    AudioData data;
    data.url = u"https://media.test/1.mp3"_s;
    const Audio episode(data);

    // Asking does not build the service.
    EXPECT_EQ(source.getDownloadPath(episode), std::nullopt);
    EXPECT_FALSE(built);

    const QString path = f.dir.filePath(u"1.mp3"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    OrderedStringMap paths;
    paths.insert(*data.url, path);
    // get runs the factory, which hands out the fixture's service, so the index reads the paths
    // set here.
    registry.get<PodcastService>()->setDownloads(paths, OrderedStringSet{f.feedUrl()});
    EXPECT_EQ(source.getDownloadPath(episode), path);
}

}  // namespace
