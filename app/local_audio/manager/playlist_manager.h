#pragma once

#include "local_audio/manager/library_query_manager.h"

// The titles of one playlist (keyed by name) in order; none when no playlist has that name.
class PlaylistManager : public LibraryQueryManager<std::optional<QList<Audio>>> {
public:
    explicit PlaylistManager(const QString& key) : LibraryQueryManager({}), key_(key) {}

protected:
    QCoro::Task<std::optional<QList<Audio>>> query() override {
        return collections()->findPlaylistById(key_);
    }

private:
    QString key_;
};

inline const Family<PlaylistManager, QString> playlistManagerProvider{"playlistManagerProvider",
                                                                      Lifetime::autoDispose};
