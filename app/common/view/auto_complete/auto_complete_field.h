#pragma once

#include "common/view/auto_complete/auto_complete_option.h"
#include "common/view/auto_complete/auto_complete_option_delegate.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AutoCompleteOptionModel;
class QFrame;
class QLineEdit;
class QListView;

// A text field with a pop-up of starred options under it. The options are built again from
// the typed text on every edit; arrow keys move the highlighted option (wrapping round),
// Enter chooses it, a press on a row chooses that row and a press on its star only reports
// the star. What a choice writes into the field is the owner's business.
class AutoCompleteField : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 50;
    static constexpr int maxPopupHeight = 400;
    static constexpr int defaultPopupWidth = 335;

    using OptionsBuilder = std::function<QList<AutoCompleteOption>(const QString& typed)>;

    explicit AutoCompleteField(OptionsBuilder builder, QWidget* parent = nullptr);
    ~AutoCompleteField() override;

    void setOptionsBuilder(OptionsBuilder builder);

    QLineEdit* lineEdit() const { return lineEdit_; }
    QListView* popupView() const { return view_; }
    QFrame* popup() const { return popup_; }

    void setRowLook(const AutoCompleteOptionDelegate::Look& look);
    // The pop-up's width; without one, defaultPopupWidth.
    void setPopupWidth(std::optional<int> width);
    // Sets the text as if chosen: no pop-up opens.
    void setText(const QString& text);

    // Builds the options again from the current text (after the owner's data changed).
    void refresh();
    const QList<AutoCompleteOption>& options() const;

    void openPopup();
    void closePopup();
    bool isPopupVisible() const;
    // The size the pop-up takes for the current options: 50 per row, at most 400.
    QSize popupSize() const;

    int highlightedRow() const { return highlighted_; }
    void setHighlightedRow(int row);

Q_SIGNALS:
    void optionChosen(int row);
    void starPressed(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveHighlight(int step);
    void choose(int row);
    void placePopup();

    OptionsBuilder builder_;
    QLineEdit* lineEdit_;
    QFrame* popup_;
    QListView* view_;
    AutoCompleteOptionModel* model_;
    AutoCompleteOptionDelegate* delegate_;
    std::optional<int> popupWidth_;
    int highlighted_ = 0;
};
