#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QScrollArea;
class QToolButton;

// A centred bar of choice chips (34 high, 10 apart); when they do not fit, back and forward
// arrows scroll them by 100 over 300 ms.
class CommonControlPanel : public QWidget {
    Q_OBJECT
public:
    CommonControlPanel(QList<QWidget*> labels, QList<bool> isSelected,
                       std::function<void(int)> onSelected, QWidget* parent = nullptr);

    const QList<QAbstractButton*>& chips() const { return chips_; }
    // Checks the chips anew, one flag each; a click keeps the check the caller set last.
    void setSelected(const QList<bool>& isSelected);
    // Fits each chip to its label again, after the label's text changed.
    void refitChips();
    bool arrowsShown() const;
    void scrollBy(int delta);
    // Whether a panel of this width shows the arrows for chips that need `chipsWidth`.
    static bool overflows(int panelWidth, int chipsWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshArrows();
    int chipsWidth() const;
    int arrowsWidth() const;

    QList<QAbstractButton*> chips_;
    QList<QWidget*> labels_;
    QList<bool> selected_;
    QScrollArea* scroll_;
    QToolButton* back_;
    QToolButton* next_;
};
