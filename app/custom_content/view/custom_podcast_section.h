#pragma once

#include "common/data/audio.h"
#include "custom_content/view/url_lookup_section.h"

class StateScope;

// Opens a podcast by its feed address.
class CustomPodcastSection : public UrlLookupSection {
    Q_OBJECT

public:
    // The feed's episodes, loaded from the network.
    using Load = std::function<QCoro::Task<QList<Audio>>(QString feedUrl)>;
    using Open = std::function<void(const QString& feedUrl)>;

    // Loads with the podcast service of the scope's registry and opens on its router.
    explicit CustomPodcastSection(StateScope& scope, QWidget* parent = nullptr);
    CustomPodcastSection(Load load, Open open, QWidget* parent = nullptr);

    // The podcast page of the feed, on the scope's router.
    static void openPodcastPage(StateScope& scope, const QString& feedUrl);

protected:
    QCoro::Task<std::optional<QString>> lookup(QString url) override;

private:
    Load load_;
    Open open_;
};
