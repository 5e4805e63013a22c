/*
 * Builds a dialog that edits a local title's tags or lists a station's details. A save starts at
 * the button below or at a tag tile and runs through save(), which waits for the manager. The
 * outcome is split: onState() announces new saved values and refreshes the lists, while save()
 * reports errors. If the dialog closes during the wait, save() takes over the list refresh with
 * copies it made beforehand. The size methods work out the height from the width because the cover
 * is square.
 */
#include "local_audio/view/metadata/meta_data_content.h"

#include "common/navigation/search_port.h"
#include "common/view/build_context_x.h"
#include "common/view/option_menu/audio_tile_option_environment.h"
#include "common/view/stream_provider/stream_provider_toast.h"
#include "common/view/stream_provider/web_url_opener.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "local_audio/manager/find_album_manager.h"
#include "local_audio/manager/find_titles_of_artist_manager.h"
#include "local_audio/manager/liked_audios_manager.h"
#include "local_audio/manager/playlist_manager.h"
#include "local_audio/view/metadata/local_metadata_views.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Saved titles compare by path; a toast is due only when the saved values differ.
bool metadataSameSave(const Audio& a, const Audio& b) {
    return a.toJson() == b.toJson();
}

// The value widget may arrive without a parent; the row adopts it, so it is deleted along with the
// row. An empty alignment lets the value fill the row's width, and Qt::AlignLeft keeps it at its
// own.
QWidget* metadataStationRow(const QString& title, QWidget* value, QWidget* parent,
                            Qt::Alignment alignment = {}) {
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(16, 4, 16, 4);
    column->addWidget(WidgetX::plainLabel(title, row));
    value->setParent(row);
    column->addWidget(value, 0, alignment);
    return row;
}

QWidget* metadataStationRow(const QString& title, const QString& value, QWidget* parent) {
    auto* subtitle = WidgetX::plainLabel(value);
    subtitle->setObjectName(u"subtitle"_s);
    subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return metadataStationRow(title, subtitle, parent);
}

// The radio's tappable tags when the radio is there, else the tags as text.
QWidget* metadataTagBar(ServiceRegistry& services, const Audio& audio) {
    auto hooks = AudioTileDialogHooks::registered(services);
    // The registration, the function and the bar it returns may each be missing, and all three
    // cases end in the plain text below.
    if (hooks && hooks->stationTagBar) {
        if (QWidget* bar = hooks->stationTagBar(audio, nullptr)) {
            // As high as its tags, not as the room below them.
            bar->setSizePolicy(bar->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
            return bar;
        }
    }
    auto* text = WidgetX::plainLabel(audio.radioTags().value_or(QString()));
    text->setObjectName(u"subtitle"_s);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return text;
}
}  // namespace

MetaDataContent::MetaDataContent(StateScope& scope, const Audio& audio, QWidget* parent)
    : QWidget(parent), scope_(scope), audio_(audio) {
    setObjectName(u"metaDataContent"_s);
    const auto& l10n = AppLocalizations::of();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(14, 8, 8, 8);
    bar->addWidget(WidgetX::plainLabel(l10n.metadata(), this), 1);
    auto* close = new QToolButton(this);
    close->setObjectName(u"metadataClose"_s);
    close->setText(u"✕"_s);
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { BuildContextX::pop(this); });
    bar->addWidget(close);
    column->addLayout(bar);

    // The scroll area and its body are kept as members because heightForWidth() measures them
    // separately.
    auto* scroll = scroll_ = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is as wide as the dialog: it scrolls only down.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = body_ = new QWidget(scroll);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setAlignment(Qt::AlignTop);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    const bool local = audio.audioType() == AudioType::local;
    // The editor needs both a path and an album id. Everything else gets the rows of the other
    // branch, including a local title that lacks either one.
    if (local && audio.path() && audio.albumDbId()) {
        auto* coverBox = new QHBoxLayout;
        // The 20 on each side is the 40 that coverSide() subtracts; change them together.
        coverBox->setContentsMargins(20, 0, 20, 20);
        covers_ = new LocalMetadataCovers(scope, audio, body);
        connect(covers_, &LocalMetadataCovers::failed, this,
                [this](const QString& text) { BuildContextX::toast(this, text); });
        coverBox->addWidget(covers_, 0, Qt::AlignHCenter);
        rows->addLayout(coverBox);
        items_ = new LocalMetdadataItems(
            scope, audio,
            [self = QPointer<MetaDataContent>(this)] {
                if (self) detachLogged(self->save(), u"MetaDataContent"_s);
            },
            body);
        rows->addWidget(items_);
    } else {
        rows->addWidget(
            metadataStationRow(l10n.stationName(), audio.title().value_or(QString()), body));
        rows->addWidget(metadataStationRow(l10n.tags(), metadataTagBar(scope.services(), audio),
                                           body, Qt::AlignLeft));
        rows->addWidget(
            metadataStationRow(l10n.language(), audio.language().value_or(QString()), body));
        rows->addWidget(
            metadataStationRow(l10n.quality(), audio.codec().value_or(QString()), body));
        // An absent count gives an empty value, which keeps it apart from a real 0.
        rows->addWidget(metadataStationRow(
            l10n.clicks(), audio.clicks() ? QString::number(*audio.clicks()) : QString(), body));
        auto* url = new QPushButton(body);
        url->setObjectName(u"metadataUrl"_s);
        url->setFlat(true);
        url->setText(WidgetX::actionText(l10n.url() + u"\n"_s + audio.url().value_or(QString())));
        connect(url, &QPushButton::clicked, this, [this] {
            // A station's address comes from a directory: only web addresses are opened.
            StreamProviderToast::show(
                this, audio_.title().value_or(QString()),
                [link = audio_.url().value_or(QString())] { WebUrlOpener::open(link); });
        });
        rows->addWidget(url);
    }

    if (local) {
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        save_ = new QPushButton(l10n.save(), this);
        save_->setObjectName(u"metadataSave"_s);
        connect(save_, &QPushButton::clicked, this,
                [this] { detachLogged(save(), u"MetaDataContent"_s); });
        actions->addWidget(save_);
        column->addLayout(actions);
        // The callback uses save_, so the button is created first. It is enabled only while a
        // draft exists, and the direct call below sets that for the current state.
        manager_ = scope.watch(changeLocalMetaDataManagerProvider(audio),
                               [this] { save_->setEnabled(manager_.state().draft.has_value()); });
        save_->setEnabled(manager_.state().draft.has_value());
        // Unlike the watch above, this listener receives the previous state too, which onState()
        // needs to tell a new save from a repeated one.
        scope.listen(changeLocalMetaDataManagerProvider(audio), this,
                     [this](const ChangeLocalMetaDataState* previous,
                            const ChangeLocalMetaDataState& next) { onState(previous, next); });
    }
}

int MetaDataContent::widthFor(int windowWidth) {
    // Two fifths of the window, held between 300 and 560: 1000 gives 400, 500 gives 300 instead of
    // 200, and 1600 gives 560 instead of 640.
    return std::clamp(windowWidth * 2 / 5, 300, 560);
}

// As wide as the window allows and as high as everything it holds; the dialog's frame cuts
// the height to the window and the content scrolls.
QSize MetaDataContent::sizeHint() const {
    const QWidget* top = window();
    // While the dialog is still its own top-level widget there is no outer window to measure, so 0
    // is passed and the width becomes 300.
    const int width = widthFor(top == this ? 0 : top->width());
    return {width, heightForWidth(width)};
}

QSize MetaDataContent::minimumSizeHint() const {
    return {widthFor(0), 200};
}

int MetaDataContent::heightForWidth(int width) const {
    // Everything outside the scroll area: the title bar, the margins and, for a local title, the
    // save row.
    const int chrome = layout()->sizeHint().height() - scroll_->sizeHint().height();
    int content = body_->sizeHint().height();
    // The body's hint includes the cover at its present side, so only the difference is added.
    // With a cover of 260, a width of 400 and a scroll bar of 16, the new side is 400 - 40 - 16 =
    // 344 and 84 is added.
    if (covers_) content += coverSide(width) - covers_->height();
    return chrome + content;
}

// The room beside the cover and a scroll bar's width are kept whether the bar shows or not,
// so the bar coming and going never changes the side.
int MetaDataContent::coverSide(int width) const {
    return std::max(100, width - 40 - scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void MetaDataContent::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!covers_) return;
    const int side = coverSide(width());
    // The fixed size resizes the cover widget, whose own resizeEvent() then moves its buttons and
    // rescales the picture.
    covers_->setFixedSize(side, side);
}

// Returns without waiting for the dialog to close, because the modal task is detached.
void MetaDataContent::show(StateScope& scope, const Audio& audio, QWidget* context) {
    detachLogged(showModal(new MetaDataContent(scope, audio), context), u"MetaDataContent"_s);
}

QCoro::Task<void> MetaDataContent::save() {
    // Everything needed after the wait is copied now, since no member may be touched once the
    // dialog has been deleted. The scope is held by plain pointer, so it must outlive the save.
    QPointer<MetaDataContent> self(this);
    StateScope* scope = &scope_;
    const Audio audio = audio_;
    auto saving = manager_->save();
    const std::optional<Audio> saved = co_await std::move(saving);
    if (!self) {
        // Closed while saving: its listener is gone, the lists still read the title again.
        if (saved) refreshListsAfterSave(*scope, audio);
        co_return;
    }
    // The state is read only through an active watch. Success needs nothing more here, as
    // onState() has its toast and refresh.
    if (!manager_.isActive()) co_return;
    if (const auto& error = manager_.state().error) BuildContextX::toast(this, errorText(*error));
}

void MetaDataContent::onState(const ChangeLocalMetaDataState* previous,
                              const ChangeLocalMetaDataState& next) {
    // Editing the draft also changes the state, so this runs far more often than saves happen.
    // Only a saved title that is new, or differs from the previous state's, gets past these
    // checks.
    if (!next.savedAudio) return;
    if (previous && previous->savedAudio &&
        metadataSameSave(*previous->savedAudio, *next.savedAudio))
        return;
    BuildContextX::toast(this, u"Changed metadata successfully"_s);
    refreshListsAfterSave(scope_, audio_);
}

// Every open list that may show the title reads it again: its album, artist, liked titles
// and playlists, and the search's results when it searches the library.
void MetaDataContent::refreshListsAfterSave(StateScope& scope, const Audio& audio) {
    // A title without an album id has no album list to renew. The artist and playlist families are
    // invalidated whole, without working out which members hold the title.
    if (audio.albumDbId()) scope.invalidate(findAlbumManagerProvider(*audio.albumDbId()));
    scope.invalidateFamily(findTitlesOfArtistManagerProvider);
    scope.invalidateFamily(playlistManagerProvider);
    scope.invalidate(likedAudiosManagerProvider);
    ServiceRegistry& services = scope.services();
    auto search = services.find<SearchPort>();
    // The search is optional, and it runs again only while it is set to local audio. It is
    // detached, so the caller does not wait for the results.
    if (search && search->audioType() == AudioType::local)
        detachLogged(search->apply({.run = SearchChange::Run::keepingType}), u"MetaDataContent"_s);
}

// Only the kind decides the text; the error's other content is not shown. It is static because
// LocalMetadataCovers uses it for picture files as well.
QString MetaDataContent::errorText(const ChangeMetadataError& error) {
    const auto& l10n = AppLocalizations::of();
    using Kind = ChangeMetadataException::Kind;
    switch (error.kind) {
        case Kind::noPath:
        case Kind::fileMissing:
            return l10n.changeMetadataNoFile();
        case Kind::notWritable:
            return l10n.changeMetadataNotWritable();
        case Kind::unsupportedFormat:
            return l10n.changeMetadataUnsupportedFormat();
        case Kind::noPictureSupport:
            return l10n.changeMetadataNoPictureSupport();
        case Kind::pictureNotImage:
            return l10n.changeMetadataPictureNotImage();
        case Kind::pictureTooLarge:
            return l10n.changeMetadataPictureTooLarge();
        case Kind::pictureUnreadable:
            return l10n.changeMetadataPictureUnreadable();
        case Kind::writeFailed:
            return l10n.changeMetadataWriteFailed();
        case Kind::databaseFailed:
            return l10n.changeMetadataDatabaseFailed();
    }
    // Reached only by a value outside the listed kinds, which gets the general write failure text
    // instead of an empty toast.
    return l10n.changeMetadataWriteFailed();
}
