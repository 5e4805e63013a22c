/*
 * Keeps the header's input in step with the search state: rebuild swaps the content between a
 * picker and the text field when the kind of search or the source changes. The text field carries
 * its prefix and source switch as child widgets laid over its own area, so its text margins must
 * follow their geometry. An event filter on both widgets recomputes the margins whenever one moves
 * or resizes. Typed text goes to the search manager, while the field takes the state's query only
 * when it is built.
 */
#include "search/view/search_page_input.h"

#include "common/data/audio_type_l10n.h"
#include "common/view/controls/search_input.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"
#include "search/manager/search_manager.h"
#include "search/view/audio_type_filter_button.h"
#include "search/view/audio_type_filter_switcher.h"
#include "search/view/country_auto_complete_with_suffix.h"
#include "search/view/language_auto_complete_with_suffix.h"
#include "search/view/podcast_search_input_prefix.h"
#include "search/view/search_settings.h"
#include "search/view/tag_auto_complete_with_suffix.h"

#include <QEvent>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The switch's distance from the field's end: its buttons are 4 lower than the field.
constexpr int switchInset = 2;
}  // namespace

SearchPageInput::SearchPageInput(StateScope& scope, QWidget* parent)
    : QFrame(parent), scope_(scope) {
    setObjectName(u"searchPageInput"_s);
    setFixedSize(width, height);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    auto& manager =
        scope_.watch(searchManagerProvider, this, [this](const SearchState& s) { rebuild(s); });
    rebuild(manager.state());
}

SearchInput* SearchPageInput::textField() const {
    return textField_;
}

// Only watches: the event is always passed on to the base class, so the prefix and the switch
// handle it as usual.
bool SearchPageInput::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == prefix_ || watched == switcher_) &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        fitTextMargins();
    return QFrame::eventFilter(watched, event);
}

void SearchPageInput::fitTextMargins() {
    // With a picker there is no text field, yet the widgets of a replaced field can still send
    // events until they are deleted.
    if (!textField_) return;
    // Starts from the field's original margins each time, so repeated calls do not add up.
    QMargins margins = baseTextMargins_;
    // Before the first layout the hints stand in for the geometry.
    if (prefix_) {
        // QRect::right() is the last pixel inside, hence the + 1. A prefix at x = 4 and 30 wide
        // ends at 34, and with the gap of 4 the text moves 38 to the right. The fallback counts
        // the same 4 that the inner layout leaves at the start.
        const int right = prefix_->geometry().isValid() && prefix_->width() > 0
                              ? prefix_->geometry().right() + 1
                              : 4 + prefix_->sizeHint().width();
        margins.setLeft(margins.left() + right + 4);
    }
    if (switcher_) {
        // Measured from the switch's left edge to the field's end, so the inset behind the switch
        // is included: a field 335 wide with the switch at 235 reserves 100.
        const int width = switcher_->width() > 0 && switcher_->geometry().isValid()
                              ? textField_->width() - switcher_->geometry().left()
                              : switcher_->sizeHint().width() + 6;
        margins.setRight(margins.right() + width);
    }
    if (margins != textField_->textMargins()) textField_->setTextMargins(margins);
}

// Callers cap this at half the height, so 100 stands for fully round ends: min(100, 18) = 18,
// while 8 stays 8.
int SearchPageInput::cornerRadius() const {
    return SearchSettings::useVerdelTheme(scope_) ? 8 : 100;
}

// Static and given the scope, so the field's callback need not hold this widget.
void SearchPageInput::onTextChanged(StateScope& scope, const QString& text) {
    detachLogged(scope.read(searchManagerProvider).typeQuery(text), u"SearchPageInput"_s);
}

void SearchPageInput::rebuild(const SearchState& s) {
    // The text field stays while only the kind of text search changes (the library's switch
    // to the first group with matches), so typing goes on undisturbed.
    const bool picker = s.searchType == SearchType::radioCountry ||
                        s.searchType == SearchType::radioTag ||
                        s.searchType == SearchType::radioLanguage;
    const std::optional<SearchType> kind =
        picker ? std::optional<SearchType>(s.searchType) : std::nullopt;
    // All text searches share an empty kind, so the source is compared too: radio and podcast text
    // fields differ in their prefix. A state that changes only the query returns here and leaves
    // the typed text and the cursor alone.
    if (content_ && shownType_ == kind && shownAudioType_ == s.audioType) return;
    shownType_ = kind;
    shownAudioType_ = s.audioType;
    // Deleted later because the change may have been set off from inside the old content, for
    // instance by its switch. The text field pointer is cleared at once, so the margins of the old
    // field are no longer touched.
    if (content_) content_->deleteLater();
    textField_ = nullptr;
    QWidget* content = nullptr;
    switch (s.searchType) {
        case SearchType::radioCountry:
            content = new CountryAutoCompleteWithSuffix(scope_, this);
            break;
        case SearchType::radioTag:
            content = new TagAutoCompleteWithSuffix(scope_, this);
            break;
        case SearchType::radioLanguage:
            content = new LanguageAutoCompleteWithSuffix(scope_, this);
            break;
        default: {
            auto* box = new QWidget(this);
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            auto* field = new SearchInput(
                s.searchQuery.value_or(QString()),
                [scope = &scope_](const QString& text) { onTextChanged(*scope, text); },
                localizedSearchHint(s.audioType, AppLocalizations::of()), box);
            const int radius = std::min(cornerRadius(), height / 2);
            field->setBoxShape(height, radius);
            // Prefix and switch sit inside the field's frame; the switch's buttons keep the same
            // distance (2) from the field's end as from its top and bottom, and round their end
            // with it.
            auto* inner = new QHBoxLayout(field);
            inner->setContentsMargins(4, 0, switchInset, 0);
            // The old prefix may still be alive at this point; left set, it would be counted into
            // the margins of a field that has none.
            prefix_ = nullptr;
            if (s.audioType == AudioType::podcast) {
                prefix_ = new PodcastSearchInputPrefix(scope_, field);
                inner->addWidget(prefix_);
                prefix_->installEventFilter(this);
            }
            inner->addStretch();
            switcher_ = AudioTypeFilterButton::create(scope_, OverlayMode::popup, field);
            // Subtracting the inset keeps the two curves concentric: a field radius of 18 gives
            // the buttons 16, and 8 gives 6.
            if (auto* buttons = qobject_cast<AudioTypeFilterSwitcher*>(switcher_.data()))
                buttons->setEndRadius(std::max(0, radius - switchInset));
            inner->addWidget(switcher_);
            switcher_->installEventFilter(this);
            // Must be read before the first fitTextMargins, which overwrites the field's own
            // margins.
            baseTextMargins_ = field->textMargins();
            textField_ = field;
            fitTextMargins();
            row->addWidget(field);
            content = box;
            break;
        }
    }
    content_ = content;
    row_->addWidget(content);
    // The frame gets the same capped radius as the field inside it.
    setStyleSheet(
        u"#searchPageInput { border-radius: %1px; }"_s.arg(std::min(cornerRadius(), height / 2)));
}
