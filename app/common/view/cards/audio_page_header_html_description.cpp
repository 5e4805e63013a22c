/*
 * Shows an HTML description as one elided line and opens the full text in a dialog when the left
 * button is released over it. The constructor keeps the HTML and the title, and mouseReleaseEvent
 * has createDialogBody build a new body from them for each opening.
 */
#include "common/view/cards/audio_page_header_html_description.h"

#include "common/view/build_context_x.h"
#include "common/view/cards/html_text.h"
#include "common/view/icons/iconz.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/widget_x.h"
#include "platform/async.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AudioPageHeaderHtmlDescription::AudioPageHeaderHtmlDescription(QString description, QString title,
                                                               QWidget* parent)
    : QWidget(parent), description_(std::move(description)), title_(std::move(title)) {
    setFixedWidth(440);
    setMaximumHeight(100);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    line_ = new HtmlText(description_, std::nullopt, true, HtmlText::Align::center, this);
    // Mouse events pass through the line to this widget, which handles the tap. Otherwise HtmlText
    // would also put its arrow cursor over the pointing hand.
    line_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(line_);
}

// The body is returned without a parent, so the caller has to give it an owner.
QWidget* AudioPageHeaderHtmlDescription::createDialogBody() const {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* bar = new QHBoxLayout;
    auto* title = WidgetX::plainLabel(title_, body);
    title->setFont(ThemeController::current().textTheme.titleMedium.font());
    bar->addWidget(title, 1);
    auto* close = new QToolButton(body);
    // The dialog title bar is the desktop set's, like the window's own buttons.
    close->setIcon(Iconz::icon(Iconz::verdel(0xE0A3)));
    close->setObjectName(u"descriptionDialogClose"_s);
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, body, [body] { BuildContextX::pop(body); });
    bar->addWidget(close);
    layout->addLayout(bar);
    // Unlike the line above, this text wraps and its links can be tapped. Its colour is fixed when
    // the body is built.
    auto* text = new HtmlText(description_, ThemeController::current().colorScheme.onSurface, false,
                              HtmlText::Align::justify, body);
    text->setFixedWidth(400);
    layout->addWidget(text);
    return body;
}

void AudioPageHeaderHtmlDescription::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging out before letting go cancels the tap.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
    detachLogged(BuildContextX::dialog(this, createDialogBody()),
                 u"AudioPageHeaderHtmlDescription"_s);
}
