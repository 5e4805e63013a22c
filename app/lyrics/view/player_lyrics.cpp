/*
 * Shows the lookup of one request as an exchangeable body widget above a collapsible settings
 * section. watchRequest subscribes to the manager of request_, and its states go through show,
 * which picks a widget and hands it to setBody. A progress or line widget already in place is
 * reused where it fits. The online switch only stores the setting; the effect comes back as a new
 * request through setRequest.
 */
#include "lyrics/view/player_lyrics.h"

#include "common/data/preference_keys.h"
#include "common/view/controls/common_switch.h"
#include "common/view/controls/error_retry_body.h"
#include "common/view/controls/progress.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "l10n/app_localizations.h"
#include "lyrics/view/lrc_line_viewer.h"
#include "lyrics/view/no_lyrics_found.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "settings/manager/settings_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PlayerLyrics::PlayerLyrics(StateScope& scope, LyricsAndArtParam request, bool autoScroll,
                           bool followPosition, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      request_(std::move(request)),
      autoScroll_(autoScroll),
      followPosition_(followPosition) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    area_ = new QVBoxLayout();
    area_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(area_, 1);
    column->addWidget(buildSettings());
    // Comes last because it shows the current state at once, and setBody needs area_ for that.
    watchRequest();
}

void PlayerLyrics::setRequest(LyricsAndArtParam request, bool followPosition) {
    followPosition_ = followPosition;
    {
        // Shows the stored value; only the user's toggle writes it.
        const QSignalBlocker quiet(onlineSwitch_);
        onlineSwitch_->setValue(request.fetchOnline);
    }
    // An equal request keeps the current watch and body, so nothing is rebuilt or looked up again.
    if (request == request_) return;
    request_ = std::move(request);
    watchRequest();
}

LrcLineViewer* PlayerLyrics::lineViewer() const {
    // Null while the area shows something other than synced lines, so callers must check.
    return qobject_cast<LrcLineViewer*>(body_);
}

void PlayerLyrics::watchRequest() {
    // The new watch first: going back to an earlier request finds its manager alive.
    auto next = scope_.watch(lyricsManagerProvider(request_),
                             [this](const LyricsState& state) { show(state); });
    lyrics_ = std::move(next);
    // The callback serves later states; the one held right now is shown directly.
    show(lyrics_.state());
}

void PlayerLyrics::show(const LyricsState& state) {
    const auto& theme = ThemeController::current();
    if (state.isLoading()) {
        // Repeated loading states keep the same indicator instead of replacing it each time.
        if (qobject_cast<Progress*>(body_)) return;
        return setBody(new Progress());
    }
    if (state.hasError()) {
        // A copy, so that a retry invalidates the lookup that failed even if request_ has changed
        // by then. The lambda holds the scope and not this widget.
        const LyricsAndArtParam request = request_;
        RetryCapsule capsule{.id = request.retryId(), .onRetry = [scope = &scope_, request] {
                                 scope->invalidate(lyricsManagerProvider(request));
                             }};
        return setBody(new ErrorRetryBody(scope_, state.error(), std::move(capsule),
                                          AppLocalizations::of().fetchingLyricsOnlineFailed(),
                                          state.trace(), theme.textTheme.bodyLarge));
    }
    const auto* value = state.valueOrNull();
    // Two levels can be empty: the state may have no value, or its value may be an empty optional
    // because nothing was found. Both give nullptr and end at NoLyricsFound.
    const LyricsAndArtResult* result = value && *value ? &**value : nullptr;
    if (result && result->hasLines()) {
        // The reused viewer keeps its highlight and scroll setting. A new one has to be given
        // autoScroll_, which may have been switched before any lines were shown.
        if (auto* lines = lineViewer()) return lines->setLines(*result->lrc, followPosition_);
        return setBody(new LrcLineViewer(scope_, *result->lrc, autoScroll_, followPosition_));
    }
    // Text is shown only when there are no synced lines to prefer.
    if (result && result->hasText()) {
        auto* text = new QPlainTextEdit();
        text->setReadOnly(true);
        text->setFrameShape(QFrame::NoFrame);
        text->setPlainText(result->lyrics->trimmed());
        const TextStyle style = ThemeDataX::playerLyricsTextStyle(theme);
        text->setFont(style.font());
        QPalette palette = text->palette();
        palette.setColor(QPalette::Text, style.color);
        // A transparent base lets the background behind the text show through.
        palette.setColor(QPalette::Base, Qt::transparent);
        text->setPalette(palette);
        return setBody(text);
    }
    setBody(new NoLyricsFound());
}

void PlayerLyrics::setBody(QWidget* body) {
    if (body_) {
        area_->removeWidget(body_);
        // The old widget lives on until the event loop deletes it, so it is hidden now. Deleting
        // it on the spot could destroy an object whose signal is still being handled, such as the
        // retry control.
        body_->hide();
        body_->deleteLater();
    }
    body_ = body;
    body_->setParent(this);
    // An alignment keeps progress and errors at their own size in the middle; without one, lyrics
    // fill the whole area.
    if (qobject_cast<Progress*>(body_) || qobject_cast<ErrorRetryBody*>(body_)) {
        area_->addWidget(body_, 1, Qt::AlignCenter);
    } else {
        area_->addWidget(body_, 1);
    }
    body_->show();
}

QWidget* PlayerLyrics::buildSettings() {
    const auto& l10n = AppLocalizations::of();
    auto* section = new QWidget(this);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(55, 0, 55, 0);

    auto* header = new QHBoxLayout();
    header->addWidget(new QLabel(l10n.settings(), section), 1);
    settingsToggle_ = new QToolButton(section);
    settingsToggle_->setCheckable(true);
    settingsToggle_->setArrowType(Qt::DownArrow);
    settingsToggle_->setAutoRaise(true);
    header->addWidget(settingsToggle_);
    column->addLayout(header);

    settingsPanel_ = new QWidget(section);
    auto* tiles = new QVBoxLayout(settingsPanel_);
    tiles->setContentsMargins(0, 0, 0, 0);
    auto tile = [this, tiles](const QString& title, CommonSwitch* toggle) {
        auto* row = new QHBoxLayout();
        auto* label = new QLabel(title, settingsPanel_);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        row->addWidget(toggle);
        tiles->addLayout(row);
    };
    onlineSwitch_ = new CommonSwitch(
        request_.fetchOnline,
        [this](bool on) {
            // The handler does not wait for the write to finish, and it leaves request_ untouched.
            detachLogged(
                scope_.read(settingsBoolManagerProvider(PreferenceKeys::tryToFetchLyricsOnline))
                    .set(on),
                u"PlayerLyrics"_s);
        },
        settingsPanel_);
    tile(l10n.tryToFetchLyricsOnlineTitle(), onlineSwitch_);
    autoScrollSwitch_ = new CommonSwitch(
        autoScroll_,
        [this](bool on) {
            // Remembered here too, because there may be no line viewer now and a later one starts
            // with this value.
            autoScroll_ = on;
            if (auto* lines = lineViewer()) lines->setAutoScrolling(on);
        },
        settingsPanel_);
    tile(l10n.autoScrolling(), autoScrollSwitch_);
    // Starts hidden to match the unchecked button and its down arrow; from then on the toggled
    // handler keeps the three in step.
    settingsPanel_->hide();
    column->addWidget(settingsPanel_);

    connect(settingsToggle_, &QToolButton::toggled, this, [this](bool open) {
        settingsPanel_->setVisible(open);
        settingsToggle_->setArrowType(open ? Qt::UpArrow : Qt::DownArrow);
    });
    return section;
}
