#pragma once

#include <QList>
#include <QWidget>

// Items side by side in centred rows: an item that does not fit on the row starts the next
// one, so texts wrap whole instead of being cut while there is room; only an item wider than
// the whole row is narrowed to it. A separator (see markSeparator) is hidden where the row
// breaks, so that no row starts or ends with one.
class CentredWrapRow : public QWidget {
    Q_OBJECT
public:
    explicit CentredWrapRow(QList<QWidget*> items, QWidget* parent = nullptr);

    static void markSeparator(QWidget* item);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    const QList<QWidget*>& items() const { return items_; }
    void resizeEvent(QResizeEvent* event) override;

private:
    int place(int width, bool apply) const;

    QList<QWidget*> items_;
};
