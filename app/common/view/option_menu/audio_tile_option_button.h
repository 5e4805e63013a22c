#pragma once

#include "common/view/option_menu/audio_tile_option_entries.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>

class AudioTileOptionEnvironment;
class ServiceRegistry;
class StateScope;

// The three-dot button of a title row, an album or artist panel or a podcast page: a menu of
// what can be done with its audios. The menu is built each time it opens, from the state of
// that moment, and shown without blocking.
class AudioTileOptionButton : public QToolButton {
    Q_OBJECT
public:
    // Null environment: the one registered in the scope's registry.
    AudioTileOptionButton(StateScope& scope, AudioTileOptionParams params,
                          AudioTileOptionEnvironment* environment = nullptr,
                          QWidget* parent = nullptr);

    const AudioTileOptionParams& params() const { return params_; }
    // The menu last opened, while it is open.
    QMenu* openedMenu() const { return menu_; }

    // Opens the menu of `params` by `globalAnchor` (the pressed button's global rect), inside
    // the window of `context`; null when the menu is disabled or there is no environment
    // (given, else registered in `services`). The menu deletes itself when it closes.
    static QMenu* openMenu(ServiceRegistry& services, const AudioTileOptionParams& params,
                           const QRect& globalAnchor, QWidget* context,
                           AudioTileOptionEnvironment* environment = nullptr);
    // Runs what the entry does for `params`.
    static void choose(AudioTileOption option, const AudioTileOptionParams& params,
                       AudioTileOptionEnvironment& environment, QWidget* context);

private:
    ServiceRegistry& services_;
    AudioTileOptionParams params_;
    AudioTileOptionEnvironment* env_;
    QPointer<QMenu> menu_;
};
