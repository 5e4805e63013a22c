/*
 * Puts a header bar with the page's title at the top; the stretch below it takes the remaining
 * height.
 */
#include "app/placeholder_page.h"

#include "common/view/frame/header_bar.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(StateScope& scope, const QString& title, QWidget* parent)
    : QWidget(parent), title_(title) {
    setObjectName(QStringLiteral("placeholderPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new HeaderBar(scope, new QLabel(title)));
    layout->addStretch(1);
}
