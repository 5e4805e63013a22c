/*
 * Offers titles for one playlist and swaps its single content widget as the library load changes
 * state. rebuild() chooses between progress, error text and field; rebuildOptions() combines the
 * library's titles with those the playlist holds. The options builder fills shown_ with the
 * indices of the rows on display, and choose() and offeredAudios() turn these back into titles
 * through options_, so the two members have to match.
 */
#include "local_audio/view/playlist_add_audio_auto_complete.h"

#include "common/data/preference_keys.h"
#include "common/view/auto_complete/auto_complete_field.h"
#include "common/view/controls/linear_progress.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/playlist_ids_manager.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"
#include "settings/service/settings_service.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PlaylistAddAudioAutoComplete::PlaylistAddAudioAutoComplete(StateScope& scope, QString playlist,
                                                           QWidget* parent)
    : QWidget(parent), scope_(scope), playlist_(std::move(playlist)) {
    setObjectName(u"playlistAddAudioAutoComplete"_s);
    // At most 400 wide: the side pane beside the list may be narrower, and a fixed 400 ran
    // past its edge and was cut.
    setMinimumWidth(minimumFieldWidth);
    setMaximumWidth(fieldWidth);
    setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    column->setSpacing(0);
    load_ = scope.watch(localAudioManagerProvider, [this] { rebuild(); });
    library_ = scope.watch(findAllTracksManagerProvider, [this] {
        // The prepared keys belong to the previous library; if they were kept, rebuildOptions()
        // would go on offering its titles.
        prepared_.reset();
        rebuildOptions();
    });
    playlistTitles_ = scope.watch(playlistManagerProvider(playlist_), [this] { rebuildOptions(); });
    rebuild();
}

void PlaylistAddAudioAutoComplete::rebuild() {
    const auto& load = load_.state();
    const bool wanted = !load.isLoading() && !load.hasError();
    // A field that already stands is kept, since a new one would lose the typed text and the
    // focus.
    if (wanted && field_) return;
    if (content_) {
        content_->hide();
        // The old widget lives until control returns to the event loop, so it is hidden first and
        // doesn't show beside its successor.
        content_->deleteLater();
    }
    content_ = nullptr;
    // Cleared before the branches, so it stays null during progress or an error; the other methods
    // test it for that.
    field_ = nullptr;
    if (load.isLoading()) {
        auto* progress = new LinearProgress(this);
        progress->setContentsMargins(0, 10, 0, 10);
        content_ = progress;
    } else if (load.hasError()) {
        auto* text = new QLabel(ObjectX::localizedErrorMessage(load.error()), this);
        text->setObjectName(u"playlistAddAudioError"_s);
        // Otherwise the label would guess the format, and a message containing markup characters
        // could be rendered as rich text.
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        content_ = text;
    } else {
        const auto& l10n = AppLocalizations::of();
        field_ = new AutoCompleteField({}, this);
        field_->setObjectName(u"playlistAddAudioField"_s);
        field_->setFixedHeight(fieldHeight);
        field_->setPopupWidth(width());
        AutoCompleteOptionDelegate::Look look;
        look.padding = QMargins(10, 0, 5, 0);
        look.showStar = false;
        field_->setRowLook(look);
        QLineEdit* edit = field_->lineEdit();
        edit->setPlaceholderText(l10n.search() + u": "_s + l10n.localAudio());
        edit->setMinimumHeight(fieldHeight);
        auto* settings = scope_.services().peek<SettingsService>();
        // Without a registered settings service the property is false.
        const bool desktopLook = settings && settings->value(PreferenceKeys::useVerdelTheme);
        edit->setProperty("desktopInput", desktopLook);
        // Building the rows also writes shown_, so row 2 on display is the candidate with the
        // index shown_[2].
        field_->setOptionsBuilder(
            [this](const QString& typed) { return options_.rows(typed, &shown_); });
        connect(field_, &AutoCompleteField::optionChosen, this,
                &PlaylistAddAudioAutoComplete::choose);
        content_ = field_;
        // The new field is set by now, so this fills it as well as renewing the options.
        rebuildOptions();
    }
    layout()->addWidget(content_);
    // While the widget is hidden the focus is left to showEvent().
    if (field_ && isVisible()) field_->setFocus();
}

void PlaylistAddAudioAutoComplete::rebuildOptions() {
    const auto* library = library_.state().valueOrNull();
    const auto* held = playlistTitles_.state().valueOrNull();
    const QList<Audio> none;
    // The library's keys are prepared once per library; a change of the playlist reuses them.
    if (!prepared_) prepared_ = PlaylistAddAudioOptions::prepare(library ? *library : none);
    // held is null without a value, and what it points to may be empty too; either way no title
    // counts as already in the playlist.
    options_ = PlaylistAddAudioOptions(prepared_, held && *held ? **held : none);
    // The indices in shown_ were taken from the options_ just replaced, so the field is told to
    // refresh.
    if (field_) field_->refresh();
}

QList<Audio> PlaylistAddAudioAutoComplete::offeredAudios() const {
    QList<Audio> audios;
    audios.reserve(shown_.size());
    for (int index : shown_) audios.append(options_.candidate(index));
    return audios;
}

void PlaylistAddAudioAutoComplete::choose(int row) {
    // A row outside the current list, such as -1 or any row of an empty list, is ignored.
    if (row < 0 || row >= shown_.size()) return;
    PlaylistChange change;
    change.id = playlist_;
    // The title is put into the change before the field is emptied below, because a new text can
    // refill shown_ and move the rows.
    change.audios = QList<Audio>{options_.candidate(shown_.at(row))};
    change.action = PlaylistAction::addTo;
    detachLogged(scope_.read(playlistIDsManagerProvider).createOrChangePlaylist(std::move(change)),
                 u"PlaylistAddAudioAutoComplete"_s);
    // Ready for the next title at once.
    if (field_) {
        field_->setText(QString());
        field_->setFocus();
    }
}

QSize PlaylistAddAudioAutoComplete::sizeHint() const {
    return {fieldWidth, QWidget::sizeHint().height()};
}

void PlaylistAddAudioAutoComplete::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The popup got its width when the field was made; it has to follow each later resize.
    if (field_) field_->setPopupWidth(width());
}

void PlaylistAddAudioAutoComplete::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QPointer<AutoCompleteField> field(field_);
    // Focus waits until the show event has been dealt with. By then rebuild() may have replaced
    // the field, hence the guarded pointer, and the timer dies with this widget.
    QTimer::singleShot(0, this, [field] {
        if (field) field->setFocus();
    });
}
