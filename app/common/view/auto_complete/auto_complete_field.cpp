/*
 * Keeps a line edit, a pop-up list and one highlighted row index in step. An edit by the user has
 * the builder make new options, which go into the model, and the pop-up is then opened or placed
 * again at the size they need. The open pop-up takes the keyboard, so the event filter sends its
 * keys to the line edit, where the same filter handles the arrows. Enter and a press on a row both
 * end in choose, which closes the pop-up before it emits the signal.
 */
#include "common/view/auto_complete/auto_complete_field.h"

#include "common/view/auto_complete/auto_complete_option_model.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

AutoCompleteField::AutoCompleteField(OptionsBuilder builder, QWidget* parent)
    : QWidget(parent),
      builder_(std::move(builder)),
      lineEdit_(new QLineEdit(this)),
      popup_(new QFrame(this, Qt::Popup | Qt::FramelessWindowHint)),
      view_(new QListView(popup_)),
      model_(new AutoCompleteOptionModel(this)),
      delegate_(new AutoCompleteOptionDelegate([this] { return highlighted_; }, this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lineEdit_);
    setFocusProxy(lineEdit_);

    popup_->setObjectName(u"autoCompletePopup"_s);
    popup_->setFrameShape(QFrame::NoFrame);
    // Keys typed while the pop-up is open still edit the field (the pop-up grabs the keyboard).
    popup_->setFocusProxy(lineEdit_);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(1, 1, 1, 1);  // inside the border
    popupLayout->addWidget(view_);
    view_->setModel(model_);
    view_->setItemDelegate(delegate_);
    view_->setUniformItemSizes(true);
    view_->setMouseTracking(true);
    view_->setFocusPolicy(Qt::NoFocus);
    // The marked row is painted by the delegate from highlighted_, so a selection of the view's
    // own would be a second mark.
    view_->setSelectionMode(QAbstractItemView::NoSelection);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    lineEdit_->installEventFilter(this);
    popup_->installEventFilter(this);
    view_->installEventFilter(this);
    view_->viewport()->installEventFilter(this);

    // textEdited reports edits by the user but not a call of QLineEdit::setText, so setting the
    // text does not open the pop-up. The options are rebuilt first because openPopup takes its
    // size from them.
    connect(lineEdit_, &QLineEdit::textEdited, this, [this] {
        refresh();
        openPopup();
    });
    // Works with the pop-up closed too: Enter picks the highlighted row as long as there are
    // options.
    connect(lineEdit_, &QLineEdit::returnPressed, this, [this] {
        if (!options().isEmpty()) choose(highlighted_);
    });
    connect(delegate_, &AutoCompleteOptionDelegate::rowPressed, this, &AutoCompleteField::choose);
    connect(delegate_, &AutoCompleteOptionDelegate::starPressed, this,
            &AutoCompleteField::starPressed);
    refresh();
}

AutoCompleteField::~AutoCompleteField() = default;

void AutoCompleteField::setOptionsBuilder(OptionsBuilder builder) {
    builder_ = std::move(builder);
    refresh();
}

void AutoCompleteField::setRowLook(const AutoCompleteOptionDelegate::Look& look) {
    delegate_->setLook(look);
    view_->viewport()->update();
}

void AutoCompleteField::setPopupWidth(std::optional<int> width) {
    popupWidth_ = width;
    if (isPopupVisible()) placePopup();
}

void AutoCompleteField::setText(const QString& text) {
    lineEdit_->setText(text);
    refresh();
}

// Keeps the highlighted index, not the highlighted option: index 5 becomes 2 when three options
// are left, and 0 when there are none. The inner max is for that empty case, since std::clamp
// needs an upper bound no lower than the lower one.
void AutoCompleteField::refresh() {
    const int previous = highlighted_;
    model_->setOptions(builder_ ? builder_(lineEdit_->text()) : QList<AutoCompleteOption>{});
    highlighted_ = std::clamp(previous, 0, std::max(0, int(model_->options().size()) - 1));
    if (isPopupVisible()) {
        if (model_->options().isEmpty())
            closePopup();
        else
            placePopup();
    }
}

const QList<AutoCompleteOption>& AutoCompleteField::options() const {
    return model_->options();
}

// Three rows give a height of 150; nine would need 450 and are held at 400, where the list
// scrolls.
QSize AutoCompleteField::popupSize() const {
    const int rows = int(model_->options().size());
    return QSize(popupWidth_.value_or(defaultPopupWidth),
                 std::min(rows * rowHeight, maxPopupHeight));
}

void AutoCompleteField::placePopup() {
    const ThemeData& theme = ThemeController::current();
    popup_->setStyleSheet(
        u"QFrame#autoCompletePopup { background: %1; border: 1px solid %2; border-radius: 6px; }"
        "QFrame#autoCompletePopup QListView { background: transparent; }"_s.arg(
            theme.menuBackground.name(QColor::HexArgb), theme.dividerColor.name(QColor::HexArgb)));
    popup_->setFixedSize(popupSize());
    // The rows are clipped to the rounded corners.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(popupSize())), 6, 6);
    popup_->setMask(QRegion(outline.toFillPolygon().toPolygon()));
    // Below the field, else above it, inside the window.
    const QWidget* frame = window();
    popup_->move(WidgetX::popupPosition(
        QRect(lineEdit_->mapToGlobal(QPoint()), lineEdit_->size()), popupSize(),
        QRect(frame->mapToGlobal(QPoint()), frame->size()), layoutDirection()));
}

void AutoCompleteField::openPopup() {
    if (model_->options().isEmpty()) return;
    placePopup();
    if (!popup_->isVisible()) popup_->show();
    setHighlightedRow(highlighted_);
}

void AutoCompleteField::closePopup() {
    popup_->hide();
}

bool AutoCompleteField::isPopupVisible() const {
    return popup_->isVisible();
}

// A row outside the list goes to the nearest end, whereas moveHighlight wraps. The viewport is
// repainted as a whole because both the old and the new row change their look.
void AutoCompleteField::setHighlightedRow(int row) {
    const int count = int(model_->options().size());
    if (count == 0) return;
    highlighted_ = std::clamp(row, 0, count - 1);
    const QModelIndex index = model_->index(highlighted_);
    view_->viewport()->update();
    // The pop-up lays out its rows first; then the row goes to the middle.
    QPointer<QListView> view(view_);
    QTimer::singleShot(0, view_, [view, index] {
        if (view && index.isValid()) view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
}

void AutoCompleteField::moveHighlight(int step) {
    const int count = int(model_->options().size());
    if (count == 0) return;
    // The pop-up opens before the step, so the first Down on a closed one already moves past the
    // kept row.
    if (!isPopupVisible()) openPopup();
    // The added count keeps the result from going negative: with 4 rows, a step of -1 from row 0
    // gives (-1 + 4) % 4 = 3.
    setHighlightedRow(((highlighted_ + step) % count + count) % count);
}

// Closes before it emits, so a receiver that calls setText refreshes a hidden pop-up, which is
// then not placed again.
void AutoCompleteField::choose(int row) {
    if (row < 0 || row >= int(model_->options().size())) return;
    closePopup();
    Q_EMIT optionChosen(row);
}

bool AutoCompleteField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lineEdit_) {
        // The pop-up holds the keyboard while open: its keys belong to the field.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
                closePopup();
                return true;
            }
            // sendEvent runs this filter once more with the line edit as the watched object, so Up
            // and Down are handled in the switch below and other keys reach the field. Returning
            // true keeps the pop-up from acting on the key as well.
            QApplication::sendEvent(lineEdit_, event);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Down) {
                moveHighlight(1);
                return true;
            }
            if (key->key() == Qt::Key_Up) {
                moveHighlight(-1);
                return true;
            }
            if (key->key() == Qt::Key_Escape && isPopupVisible()) {
                closePopup();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            // A tap into the field selects its text, so typing replaces it.
            QPointer<QLineEdit> edit(lineEdit_);
            // Put off until the press is over: the line edit handles it after this filter and
            // would set the cursor, clearing a selection made now.
            QTimer::singleShot(0, lineEdit_, [edit] {
                if (edit) edit->selectAll();
            });
            openPopup();
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
