#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QTextDocument;

// Text in HTML from feeds and directories, drawn in one colour. The renderer loads no
// pictures or other resources, and a tapped link opens in the browser only when it is an
// http, https or mailto address. One-line text is clipped with an ellipsis and cannot scroll.
class HtmlText : public QWidget {
    Q_OBJECT
public:
    enum class Align { left, right, center, justify, start, end };

    HtmlText(QString html, std::optional<QColor> color = {}, bool oneLine = false,
             Align textAlign = Align::start, QWidget* parent = nullptr);

    // The style declarations every element gets.
    static QList<std::pair<QString, QString>> styleDeclarations(const QColor& color, bool oneLine,
                                                                Align align);
    // "#RRGGBB" in upper case; the opacity is dropped.
    static QString cssColor(const QColor& color);
    // Whether a tapped link may be opened.
    static bool isOpenableLink(const QUrl& url);

    QString plainText() const;
    QColor effectiveColor() const;
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return !oneLine_; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void linkOpened(const QUrl& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void rebuild();

    QString html_;
    std::optional<QColor> color_;
    bool oneLine_;
    Align align_;
    QTextDocument* document_;
};
