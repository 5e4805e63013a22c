#pragma once

#include <QWidget>

class HeaderBar;
class RadioLibPage;
class StateScope;

// The radio collection (page id "radio"): a header with the search button over RadioLibPage.
class RadioPage : public QWidget {
    Q_OBJECT
public:
    explicit RadioPage(StateScope& scope, QWidget* parent = nullptr);

    HeaderBar* headerBar() const { return header_; }
    RadioLibPage* libPage() const { return lib_; }
    // The search button's action: the search page, prepared for stations by name unless
    // the search is on radio already.
    static void openSearch(StateScope& scope);

private:
    HeaderBar* header_;
    RadioLibPage* lib_;
};
