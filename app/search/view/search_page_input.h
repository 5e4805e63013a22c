#pragma once

#include "search/data/search_state.h"

#include <QFrame>
#include <QPointer>

class SearchInput;
class QHBoxLayout;
class StateScope;

// The input in the search page's header, 335 by 36: the country, tag or language picker for
// those radio searches, else the debounced text field with the source switch at its end and,
// for podcasts, the flag that opens the location filter at its start.
class SearchPageInput : public QFrame {
    Q_OBJECT
public:
    static constexpr int width = 335;
    static constexpr int height = 36;

    explicit SearchPageInput(StateScope& scope, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    SearchInput* textField() const;
    int cornerRadius() const;

    // What the text field does 500 ms after the last change.
    static void onTextChanged(StateScope& scope, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(const SearchState& state);
    // The text starts after the flag and ends before the switch, wherever their final sizes
    // put them (a colour-emoji flag can be wider than its first measure).
    void fitTextMargins();

    StateScope& scope_;
    QHBoxLayout* row_;
    QPointer<QWidget> content_;
    QPointer<SearchInput> textField_;
    QPointer<QWidget> prefix_;
    QPointer<QWidget> switcher_;
    QMargins baseTextMargins_;
    std::optional<SearchType> shownType_;
    std::optional<AudioType> shownAudioType_;
};
