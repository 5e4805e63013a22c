#pragma once

#include "common/data/audio.h"
#include "common/data/audio_page_type.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;
class SliverLocalAudioTileList;
class StateScope;
class TileListEnvironment;

// The page of one list of library titles (an album, the liked titles): a header bar with a
// search button, and a body with the page header, a play button or control panel, and the
// titles: a progress indicator while they load, the no-result view when there are none.
class LocalAudioPage : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString pageId;
        std::optional<QList<Audio>> audios;  // absent while loading
        AudioPageType audioPageType = AudioPageType::none;
        std::optional<QString> title, subTitle, label;
        QWidget* image = nullptr;
        QWidget* description = nullptr;
        std::function<void(const QString&)> onLabelTap;
        std::function<void(const QString&)> onSubTitleTap;
        QWidget* controlPanel = nullptr;  // none: the page's play button
        QString noSearchResultMessage;
        TileListEnvironment* environment = nullptr;  // null: the scope's registry's
    };

    LocalAudioPage(StateScope& scope, Params params, QWidget* parent = nullptr);

    // The titles once loaded (or reloaded).
    void setAudios(std::optional<QList<Audio>> audios);
    SliverLocalAudioTileList* list() const { return list_; }
    enum class Body { loading, empty, list };
    Body body() const;
    // What the search button does.
    void onSearchPressed();

private:
    StateScope& scope_;
    Params params_;
    QStackedWidget* stack_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* empty_ = nullptr;
    SliverLocalAudioTileList* list_ = nullptr;
};
