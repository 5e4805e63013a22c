/*
 * Creates the add-titles field when the playlist's flag turns on and destroys it when the flag
 * turns off. showField() handles the first state as well as later changes, and the guarded pointer
 * to the field doubles as the record of what is shown. Opening is animated through the maximum
 * height; closing is immediate.
 */
#include "local_audio/view/playlist_add_audio_auto_complete_or_shrink.h"

#include "local_audio/view/playlist_add_audio_auto_complete.h"
#include "platform/state/state_scope.h"

#include <QPropertyAnimation>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PlaylistAddAudioAutoCompleteOrShrink::PlaylistAddAudioAutoCompleteOrShrink(StateScope& scope,
                                                                           QString playlist,
                                                                           QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      playlist_(std::move(playlist)),
      grow_(new QPropertyAnimation(this, "maximumHeight", this)) {
    setObjectName(u"playlistAddAudioAutoCompleteOrShrink"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    grow_->setDuration(300);
    setMaximumHeight(0);
    shown_ = scope.watch(showPlaylistAddAudiosManagerProvider(playlist_),
                         [this] { showField(shown_.state()); });
    showField(shown_.state());
}

PlaylistAddAudioAutoComplete* PlaylistAddAudioAutoCompleteOrShrink::autoComplete() const {
    return autoComplete_;
}

void PlaylistAddAudioAutoCompleteOrShrink::showField(bool shown) {
    // A repeated state must not add a second field or restart the animation.
    if (shown == bool(autoComplete_)) return;
    // A running animation would go on raising the maximum height after the box has been closed.
    grow_->stop();
    if (!shown) {
        // The field and what it watches go with it.
        delete autoComplete_;
        // The delete has also cleared the guarded pointer, so the next true builds a new field.
        setMaximumHeight(0);
        return;
    }
    auto* field = new PlaylistAddAudioAutoComplete(scope_, playlist_, this);
    autoComplete_ = field;
    layout()->addWidget(field);
    grow_->setStartValue(0);
    grow_->setEndValue(field->sizeHint().height());
    grow_->start();
}
