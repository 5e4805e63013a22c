#pragma once

#include "local_audio/data/playlist_change.h"
#include "local_audio/manager/library_query_manager.h"

// The liked titles in the order they were liked; kept 300 s after the liked page closed.
// Its changes reload it and drop the liked paths.
class LikedAudiosManager : public LibraryQueryManager<QList<Audio>> {
public:
    LikedAudiosManager() : LibraryQueryManager({true, kLibraryCacheTime}) {}

    QCoro::Task<void> removeLikedAudios(QList<Audio> audios);
    QCoro::Task<void> createOrChangeLikedAudios(PlaylistChange change);

protected:
    QCoro::Task<QList<Audio>> query() override { return collections()->findLikedAudios(); }
};

inline const Provider<LikedAudiosManager> likedAudiosManagerProvider{"likedAudiosManagerProvider",
                                                                     Lifetime::autoDispose};
