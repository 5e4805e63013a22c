#pragma once

#include "app/play_anywhere/play_anywhere_param.h"
#include "app/shell_pages.h"

#include <QStringList>

class StateScope;

// Play-anywhere for the side panel's play buttons, over the scope's PlayAnywhereManager. The
// panel gives only the entry's page id; its kind follows from the id: the liked titles, a
// pinned album, a playlist, a podcast's feed address, else a station's uuid.
class ScopeMasterPlayAnywhere : public MasterPlayAnywhere {
    Q_OBJECT
public:
    // Without a scope: the application's root scope, looked up when first needed.
    explicit ScopeMasterPlayAnywhere(StateScope* scope = nullptr);

    void play(const QString& pageId) override;
    bool isLoading() const override;
    std::optional<QString> pendingPageId() const override;

    // The kind of the side-panel entry `pageId`, given the pinned album ids (as decimal text)
    // and the playlist names.
    static AudioPageType pageTypeOf(const QString& pageId, const QStringList& pinnedAlbumIds,
                                    const QStringList& playlistNames);

private:
    StateScope& scope() const;

    StateScope* scope_;
    mutable bool connected_ = false;
};
