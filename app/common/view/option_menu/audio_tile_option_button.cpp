#include "common/view/option_menu/audio_tile_option_button.h"

#include "common/view/build_context_x.h"
#include "common/view/icons/iconz.h"
#include "common/view/option_menu/audio_tile_option_environment.h"
#include "common/view/stream_provider/stream_provider_row.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace {

constexpr int kOptionEntryHeight = 48;

// An episode entry: drawn by its own row, as the toggles show their state in the primary
// colour.
QWidget* optionEntryRow(const AudioTileOptionEntry& entry, const ColorScheme& colors,
                        QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setMinimumHeight(kOptionEntryHeight);
    // The menu takes the click, not the row.
    row->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(12);
    const QColor color = entry.selected ? colors.primary : colors.onSurface;
    auto* icon = new QLabel(row);
    icon->setPixmap(Iconz::pixmap(entry.icon, 20, color, row->devicePixelRatioF()));
    auto* text = WidgetX::plainLabel(entry.text, row);
    text->setObjectName(u"optionEntryText"_s);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, color);
    text->setPalette(palette);
    layout->addWidget(icon);
    layout->addWidget(text, 1);
    return row;
}

QWidget* streamProviderEntryRow(const QString& searchTerm, const ColorScheme& colors, QMenu* menu) {
    auto* holder = new QWidget(menu);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(13, 0, 13, 0);
    QPointer<QMenu> guard(menu);
    auto* row = new StreamProviderRow(
        searchTerm, {},
        [guard] {
            if (guard) guard->close();
        },
        colors.onSurface, Qt::AlignJustify, holder);
    // The row is no menu entry, but its buttons must not look disabled.
    QPalette palette = row->palette();
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, colors.onSurface);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colors.onSurface);
    row->setPalette(palette);
    layout->addWidget(row);
    holder->setMinimumHeight(kOptionEntryHeight);
    return holder;
}

}  // namespace

AudioTileOptionButton::AudioTileOptionButton(StateScope& scope, AudioTileOptionParams params,
                                             AudioTileOptionEnvironment* environment,
                                             QWidget* parent)
    : QToolButton(parent),
      services_(scope.services()),
      params_(std::move(params)),
      env_(environment) {
    setAutoRaise(true);
    setIcon(Iconz::icon(Iconz::viewMore()));
    setIconSize(QSize(20, 20));
    setToolTip(AppLocalizations::of().moreOptions());
    setStyleSheet(u"QToolButton { padding: 0px; }"_s);
    setEnabled(audioTileOptionEnabled(params_));
    connect(this, &QToolButton::clicked, this, [this] {
        if (menu_) menu_->close();
        menu_ = openMenu(services_, params_, QRect(mapToGlobal(QPoint()), size()), this, env_);
    });
}

namespace {

// Puts the entries of `params` into `menu`, replacing what it held.
void fillOptionMenu(QMenu* menu, const AudioTileOptionParams& params,
                    AudioTileOptionEnvironment* env, QWidget* context) {
    const ColorScheme& colors = ThemeController::current().colorScheme;
    menu->clear();
    QPointer<AudioTileOptionEnvironment> guardEnv(env);
    QPointer<QWidget> guardContext(context);
    for (const AudioTileOptionEntry& entry : audioTileOptionEntries(params, env->state())) {
        QAction* action = nullptr;
        if (entry.option == AudioTileOption::streamProviders) {
            auto* item = new QWidgetAction(menu);
            item->setDefaultWidget(streamProviderEntryRow(params.searchTerm, colors, menu));
            menu->addAction(item);
            continue;
        }
        if (entry.option == AudioTileOption::completedEpisodes ||
            entry.option == AudioTileOption::checkForUpdates ||
            entry.option == AudioTileOption::downloadsOnly) {
            auto* item = new QWidgetAction(menu);
            item->setDefaultWidget(optionEntryRow(entry, colors, menu));
            item->setText(WidgetX::actionText(entry.text));
            action = item;
        } else {
            action = new QAction(Iconz::icon(entry.icon), WidgetX::actionText(entry.text), menu);
        }
        action->setData(static_cast<int>(entry.option));
        menu->addAction(action);
        QObject::connect(action, &QAction::triggered, menu,
                         [menu, params, option = entry.option, guardEnv, guardContext] {
                             menu->close();
                             if (guardEnv)
                                 AudioTileOptionButton::choose(option, params, *guardEnv,
                                                               guardContext);
                         });
    }
}

}  // namespace

QMenu* AudioTileOptionButton::openMenu(ServiceRegistry& services,
                                       const AudioTileOptionParams& params,
                                       const QRect& globalAnchor, QWidget* context,
                                       AudioTileOptionEnvironment* environment) {
    AudioTileOptionEnvironment* env =
        environment ? environment : AudioTileOptionEnvironment::registered(services);
    if (!env || !audioTileOptionEnabled(params)) return nullptr;
    auto* menu = new QMenu(context);
    menu->setObjectName(u"audioTileOptionMenu"_s);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(u"QMenu::item { min-height: %1px; }"_s.arg(kOptionEntryHeight));
    fillOptionMenu(menu, params, env, context);
    // Built again while open when what it shows changes (the subscriptions arrive, a toggle
    // flips elsewhere). Queued: the change may come while an entry of this menu runs.
    QPointer<QWidget> guardContext(context);
    QObject::connect(
        env, &AudioTileOptionEnvironment::changed, menu,
        [menu, params, env, guardContext] {
            if (menu->isVisible()) fillOptionMenu(menu, params, env, guardContext);
        },
        Qt::QueuedConnection);
    if (context) WidgetX::keepPopupInWindow(menu, context, [globalAnchor] { return globalAnchor; });
    menu->popup(globalAnchor.bottomLeft());
    return menu;
}

void AudioTileOptionButton::choose(AudioTileOption option, const AudioTileOptionParams& params,
                                   AudioTileOptionEnvironment& env, QWidget* context) {
    const auto& l10n = AppLocalizations::of();
    const QList<Audio>& audios = params.audios;
    switch (option) {
        case AudioTileOption::queue:
            if (env.state().localCurrent) {
                env.insertIntoQueue(audios);
                if (!context) return;
                QPointer<AudioTileOptionEnvironment> guard(&env);
                BuildContextX::toast(
                    context, l10n.addedTo() + u' ' + l10n.queue() + u": "_s + params.searchTerm,
                    ToastAction{l10n.queue(),
                                [guard] {
                                    if (guard) guard->showQueue();
                                }},
                    BuildContextX::defaultToastDuration, true);
            } else {
                env.play(audios, params.pageId);
            }
            return;
        case AudioTileOption::remove:
            env.removeFrom(params.pageId, audios);
            return;
        case AudioTileOption::addToPlaylist:
            env.addToPlaylist(audios, context);
            return;
        case AudioTileOption::showArtistPage:
            if (audios.size() == 1 && audios.first().artist() &&
                !audios.first().artist()->isEmpty())
                env.showArtistPage(*audios.first().artist());
            return;
        case AudioTileOption::showAlbumPage:
            if (audios.size() == 1 && audios.first().albumDbId())
                env.showAlbumPage(*audios.first().albumDbId());
            return;
        case AudioTileOption::showMetaData:
            if (audios.size() == 1) env.showMetaData(audios.first(), context);
            return;
        case AudioTileOption::streamProviders:
            return;
        case AudioTileOption::completedEpisodes:
            env.toggleHideCompletedEpisodes();
            return;
        case AudioTileOption::checkForUpdates:
            if (!audios.isEmpty() && audios.first().feedUrl())
                env.checkForUpdates(*audios.first().feedUrl());
            return;
        case AudioTileOption::downloadsOnly:
            env.toggleDownloadsOnly();
            return;
    }
}
