/*
 * Builds the widgets that edit a title's tags and pictures. Text fields and picture controls write
 * to one shared draft, found through the same provider and the same audio, and the watches call
 * refresh() when the manager's state changes. Edits are taken from signals that only user action
 * emits, so a refresh can update the widgets without writing to the draft again. Saving is left to
 * the callback passed in, and unusable picture files are reported through failed().
 */
#include "local_audio/view/metadata/local_metadata_views.h"

#include "common/view/build_context_x.h"
#include "common/view/controls/copy_clipboard_content.h"
#include "common/view/icons/iconz.h"
#include "external_path/service/external_path_service.h"
#include "l10n/app_localizations.h"
#include "local_audio/service/local_audio_service.h"
#include "local_audio/view/local_cover.h"
#include "local_audio/view/metadata/meta_data_content.h"
#include "local_audio/view/metadata/picture_type_x.h"
#include "platform/async.h"
#include "platform/service_registry.h"
#include "platform/state/state_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
constexpr QRgb kMetadataSavedGreen = 0xFF0E8420;
}

LocalMetadataTile::LocalMetadataTile(StateScope& scope, LocalMetadataTileType type,
                                     const Audio& audio, LocalMetadataSave save, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      type_(type),
      audio_(audio),
      field_(new QLineEdit(this)),
      button_(new QToolButton(this)) {
    setObjectName(LocalMetadataTileTypeX::name(type));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 4, 20, 4);
    row->setSpacing(0);
    auto* label = new QLabel(LocalMetadataTileTypeX::localize(type, AppLocalizations::of()), this);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(field_);
    row->addLayout(column, 1);
    row->addWidget(button_, 0, Qt::AlignBottom);
    button_->setAutoRaise(true);
    // The first value is the opened title's, and an absent one shows as empty text. setText() does
    // not emit textEdited, so opening the editor creates no draft.
    field_->setText(LocalMetadataTileTypeX::valueOf(type, audio).value_or(QString()));
    // Sends just this field's text and then recomputes the marks. Return runs it as well, so
    // pressing it in an untouched field also puts that field's text into the draft.
    auto toDraft = [this] {
        scope_.read(changeLocalMetaDataManagerProvider(audio_))
            .updateDraft(LocalMetadataTileTypeX::capsule(type_, field_->text()));
        refresh();
    };
    connect(field_, &QLineEdit::textEdited, this, toDraft);
    connect(field_, &QLineEdit::returnPressed, this, toDraft);
    // The callback is copied into the connection because the constructor's parameter is gone by
    // the time of a click. An empty callback makes the button do nothing.
    connect(button_, &QToolButton::clicked, this, [save] {
        if (save) save();
    });
    refresh();
}

void LocalMetadataTile::refresh() {
    const auto& state = scope_.read(changeLocalMetaDataManagerProvider(audio_)).state();
    // audio_ remains the title as it was opened, even after a save, so the marks are measured
    // against that starting point and not against the last saved value.
    marks_ = LocalMetadataTileTypeX::marks(type_, audio_, field_->text(), state.savedAudio);
    const auto& colors = BuildContextX::colorScheme();
    // A title opened as "A" and saved as "B" is both edited and saved, since its text still
    // differs from "A". The saved mark therefore has to win, or the green check would not appear
    // after a successful save.
    if (marks_.edited && !marks_.saved) {
        button_->setIcon(Iconz::icon(Iconz::download(), colors.primary));
    } else {
        button_->setIcon(Iconz::icon(Iconz::check(), marks_.saved
                                                         ? QColor::fromRgba(kMetadataSavedGreen)
                                                         : colors.onSurface));
    }
    field_->setProperty("invalid", marks_.invalid);
    // The empty style sheet in the valid case removes the error border again and gives the field
    // back its normal frame.
    field_->setStyleSheet(marks_.invalid
                              ? u"QLineEdit { border: 1px solid %1; }"_s.arg(colors.error.name())
                              : QString());
    field_->setToolTip(marks_.invalid ? AppLocalizations::of().metadataNumberInvalid() : QString());
}

// Stacks a read-only path row above one tile for each tag. The tiles are children of this widget,
// so tiles_ holds plain pointers without owning them.
LocalMetdadataItems::LocalMetdadataItems(StateScope& scope, const Audio& audio,
                                         LocalMetadataSave save, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const QString path = audio.path().value_or(QString());
    auto* pathRow = new QHBoxLayout;
    pathRow->setContentsMargins(20, 4, 20, 4);
    auto* pathField = new QLineEdit(path, this);
    pathField->setObjectName(u"metadataPath"_s);
    pathField->setReadOnly(true);
    pathField->setPlaceholderText(AppLocalizations::of().path());
    auto* copy = new QToolButton(this);
    copy->setObjectName(u"metadataCopyPath"_s);
    copy->setIcon(QIcon::fromTheme(u"edit-copy"_s));
    copy->setAutoRaise(true);
    // The audio is captured by value because the click comes long after the reference parameter
    // has ended. A title without a path shows the placeholder, and the copy button then does
    // nothing.
    connect(copy, &QToolButton::clicked, this, [this, audio] {
        if (!audio.path()) return;
        BuildContextX::toast(this, new CopyClipboardContent(*audio.path(), true));
    });
    pathRow->addWidget(pathField, 1);
    pathRow->addWidget(copy);
    column->addLayout(pathRow);
    for (LocalMetadataTileType type : LocalMetadataTileTypeX::values()) {
        auto* tile = new LocalMetadataTile(scope, type, audio, save, this);
        tiles_.append(tile);
        column->addWidget(tile);
    }
    // Watched last, once tiles_ is filled, because the callback walks that list. A refresh
    // recomputes icons and borders but never sets a field's text, so typing is not disturbed when
    // another field changes the draft.
    manager_ = scope.watch(changeLocalMetaDataManagerProvider(audio), [this] {
        for (auto* tile : std::as_const(tiles_)) tile->refresh();
    });
}

// Prepares two stacked pages, the album cover and the draft's pictures, and leaves the choice
// between them to refresh(). The two tool buttons belong to neither page nor layout, so
// placeButtons() must position them.
LocalMetadataCovers::LocalMetadataCovers(StateScope& scope, const Audio& audio, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      audio_(audio),
      stack_(new QStackedLayout(this)),
      coverPage_(new QWidget(this)),
      picturesPage_(new QWidget(this)),
      picture_(new QLabel(picturesPage_)),
      typeBox_(new QComboBox(picturesPage_)),
      previous_(new QToolButton(picturesPage_)),
      next_(new QToolButton(picturesPage_)),
      add_(new QToolButton(this)),
      replace_(new QToolButton(this)) {
    // Square; the dialog sets the side from its width.
    setFixedSize(260, 260);
    auto* coverColumn = new QVBoxLayout(coverPage_);
    coverColumn->setContentsMargins(0, 0, 0, 0);
    // Without a local cover the page stays empty, but it still exists because refresh() falls back
    // to it whenever the draft has no pictures.
    if (audio.canHaveLocalCover()) {
        coverColumn->addWidget(new LocalCover(
            scope, *audio.albumDbId(),
            [](QPainter& painter, const QRectF& box) {
                // The note is 150 wide and high, so taking 75 from the centre on both axes centres
                // it.
                const QPixmap note = Iconz::pixmap(Iconz::musicNote(), 150);
                painter.drawPixmap(QPointF(box.center().x() - 75, box.center().y() - 75), note);
            },
            520, false, 10, coverPage_));
    }
    auto* pictures = new QVBoxLayout(picturesPage_);
    pictures->setContentsMargins(0, 0, 0, 10);
    auto* row = new QHBoxLayout;
    row->addWidget(previous_);
    row->addWidget(picture_, 1);
    row->addWidget(next_);
    pictures->addLayout(row, 1);
    pictures->addWidget(typeBox_, 0, Qt::AlignHCenter);
    picture_->setAlignment(Qt::AlignCenter);
    previous_->setText(u"‹"_s);
    next_->setText(u"›"_s);
    const auto& l10n = AppLocalizations::of();
    for (PictureTypeX type : PictureTypeXs::values()) {
        const QString label = PictureTypeXs::localize(type, l10n);
        // The type's number is stored with the row and read back from there, so the order of the
        // rows need not match the numbers. The label is repeated as a tooltip because the box has
        // a fixed width that can cut a long one.
        typeBox_->addItem(label, int(type));
        typeBox_->setItemData(typeBox_->count() - 1, label, Qt::ToolTipRole);
    }
    typeBox_->setFixedWidth(150);
    stack_->addWidget(coverPage_);
    stack_->addWidget(picturesPage_);
    add_->setIcon(Iconz::icon(Iconz::plus()));
    replace_->setIcon(Iconz::icon(Iconz::refresh()));
    // Placed by hand over the picture: without a size of their own they keep Qt's 100 by 30,
    // which reached past the cover's edge and cut the add button off.
    add_->resize(add_->sizeHint());
    replace_->resize(replace_->sizeHint());
    placeButtons();
    add_->raise();
    replace_->raise();

    connect(previous_, &QToolButton::clicked, this, [this] {
        // The step is not checked here: refresh() clamps page_ to the list and disables the arrow
        // at either end.
        --page_;
        refresh();
    });
    connect(next_, &QToolButton::clicked, this, [this] {
        ++page_;
        refresh();
    });
    // activated fires for the user's choice only, so the setCurrentIndex() call in refresh() does
    // not come back here as an edit.
    connect(typeBox_, &QComboBox::activated, this, [this](int row) {
        const auto& draft = manager_.state().draft;
        // The page index is valid only for the list it was clamped to, so it is checked against
        // the present draft before it is used.
        if (!draft || !draft->pictures || page_ >= draft->pictures->size()) return;
        const int type = typeBox_->itemData(row).toInt();
        if ((*draft->pictures)[page_].pictureType == type) return;
        manager_->updateDraft(
            ChangeMetadataCapsule{.pictures = retyped(*draft->pictures, page_, type)});
    });
    connect(add_, &QToolButton::clicked, this, [this] { choosePictures(); });
    connect(replace_, &QToolButton::clicked, this, [this] { choosePictures(); });
    // refresh() reads manager_, so the watch must be assigned before the direct call below, which
    // picks up a draft that already exists.
    manager_ = scope.watch(changeLocalMetaDataManagerProvider(audio), [this] { refresh(); });
    refresh();
}

// Copies are recognised by equal bytes, not by position. For pictures A, B, A and index 2, the
// entries at 0 and 2 get the new type and B keeps its own. An index outside the list returns the
// list unchanged.
QList<MetadataPicture> LocalMetadataCovers::retyped(const QList<MetadataPicture>& pictures,
                                                    int index, int pictureType) {
    if (index < 0 || index >= pictures.size()) return pictures;
    const QByteArray content = pictures[index].data;
    QList<MetadataPicture> result = pictures;
    for (auto& picture : result)
        if (picture.data == content) picture.pictureType = pictureType;
    return result;
}

void LocalMetadataCovers::placeButtons() {
    // Replace at the leading corner, add at the trailing one.
    const QRect replace(QPoint(4, 10), replace_->size());
    // In a 260 wide widget a 30 wide button starts at 260 - 30 - 4 = 226. With a right-to-left
    // layout visualRect() mirrors that to 4, so both buttons swap corners.
    const QRect add(QPoint(width() - add_->width() - 4, 10), add_->size());
    replace_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), replace));
    add_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), add));
}

void LocalMetadataCovers::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
    // The shown pixmap was scaled to the label's former size, so it has to be made again from the
    // draft's bytes.
    if (stack_->currentWidget() == picturesPage_) refresh();
}

void LocalMetadataCovers::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange) {
        // A new style can change the size hints, and no layout resizes these buttons. They are
        // sized before placing because placeButtons() computes with their widths.
        add_->resize(add_->sizeHint());
        replace_->resize(replace_->sizeHint());
        placeButtons();
    }
}

bool LocalMetadataCovers::showsAlbumCover() const {
    return stack_->currentWidget() == coverPage_;
}

// Brings page, picture, type box and arrows in line with the draft. An absent draft, absent
// pictures and an empty list all lead to the album cover and reset page_ to 0.
void LocalMetadataCovers::refresh() {
    const auto& draft = manager_.state().draft;
    if (!draft || !draft->pictures || draft->pictures->isEmpty()) {
        page_ = 0;
        stack_->setCurrentWidget(coverPage_);
        return;
    }
    const auto& pictures = *draft->pictures;
    // A shorter list can leave the page behind its end: page 3 with two pictures becomes 1. The
    // same clamp catches a step below 0.
    page_ = std::clamp(page_, 0, int(pictures.size()) - 1);
    const MetadataPicture& shown = pictures[page_];
    QPixmap pixmap;
    pixmap.loadFromData(shown.data);
    // Bytes that cannot be decoded leave the pixmap null, and the placeholder icon takes its
    // place. The entry stays in the draft.
    picture_->setPixmap(pixmap.isNull()
                            ? Iconz::pixmap(Iconz::imageMissing(), 64)
                            : pixmap.scaled(picture_->size(), Qt::KeepAspectRatioByExpanding,
                                            Qt::SmoothTransformation));
    const int row = typeBox_->findData(shown.pictureType);
    // findData() returns -1 for a type the box does not list. The first row is then shown, while
    // the draft keeps its own number.
    typeBox_->setCurrentIndex(row < 0 ? 0 : row);
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ < pictures.size() - 1);
    stack_->setCurrentWidget(picturesPage_);
}

// Both buttons end here, and the chosen files replace the draft's whole picture list. The
// coroutine holds the registry and a guarded pointer because this widget can be closed while the
// file dialog or a read is pending.
void LocalMetadataCovers::choosePictures() {
    detachLogged(
        [](ServiceRegistry* services, QPointer<LocalMetadataCovers> self) -> QCoro::Task<void> {
            auto paths = services->get<ExternalPathService>();
            auto choosing = paths->getPathsOfFiles();
            const QStringList chosen = co_await std::move(choosing);
            auto service = services->get<LocalAudioService>();
            QList<MetadataPicture> pictures;
            for (const QString& path : chosen) {
                // Files are read one after another in the chosen order. The first one that raises
                // ChangeMetadataException ends the whole choice, and since the draft is updated
                // only after the loop, no part of the selection gets in.
                try {
                    auto reading = service->readPictureFile(path);
                    pictures.append(co_await std::move(reading));
                } catch (const ChangeMetadataException& e) {
                    const ChangeMetadataError error{e.kind(), QString::fromUtf8(e.what())};
                    if (self) Q_EMIT self->failed(MetaDataContent::errorText(error));
                    co_return;
                }
            }
            if (!self) co_return;
            // A cancelled choice empties the list, which brings the album cover back.
            self->manager_->updateDraft(ChangeMetadataCapsule{.pictures = pictures});
        }(&scope_.services(), this),
        u"LocalMetadataCovers"_s);
}
