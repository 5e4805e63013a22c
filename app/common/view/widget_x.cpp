#include "common/view/widget_x.h"

#include <QLabel>
#include <QPalette>
#include <QTextDocument>

using namespace Qt::StringLiterals;

void WidgetX::applyTextStyle(QWidget* widget, const TextStyle& style) {
    widget->setFont(style.font());
    if (style.color.isValid()) {
        QPalette p = widget->palette();
        p.setColor(QPalette::WindowText, style.color);
        p.setColor(QPalette::Text, style.color);
        widget->setPalette(p);
    }
}

QString WidgetX::actionText(const QString& text) {
    QString out = text;
    return out.replace(u'&', QStringLiteral("&&"));
}

QString WidgetX::plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return u"<p style=\"white-space:pre-wrap\">"_s + text.toHtmlEscaped() + u"</p>"_s;
}

QLabel* WidgetX::plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setOpenExternalLinks(false);
    label->setText(text);
    return label;
}
