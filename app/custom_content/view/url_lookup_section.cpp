/*
 * Runs a lookup for a typed web address and toasts the message it yields. Both the button and the
 * Return key lead to run(), which awaits the subclass's lookup() and turns an exception into a
 * message too. The button's enabled state is the gate for both ways in.
 */
#include "custom_content/view/url_lookup_section.h"

#include "common/view/build_context_x.h"
#include "custom_content/util/web_url.h"
#include "extensions/object_x.h"
#include "l10n/app_localizations.h"
#include "platform/async.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

UrlLookupSection::UrlLookupSection(const QString& label, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    field_ = new QLineEdit(this);
    field_->setPlaceholderText(label);
    field_->setMinimumHeight(45);
    search_ = new QPushButton(AppLocalizations::of().search(), this);
    search_->setEnabled(false);
    column->addWidget(field_);
    column->addWidget(search_, 0, Qt::AlignRight);
    connect(field_, &QLineEdit::textChanged, this,
            [this](const QString& text) { search_->setEnabled(isWebUrl(text)); });
    connect(search_, &QPushButton::clicked, this,
            [this] { detachLogged(run(), u"UrlLookupSection"_s); });
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        if (search_->isEnabled()) detachLogged(run(), u"UrlLookupSection"_s);
    });
}

void UrlLookupSection::addMiddle(QWidget* widget, int spaceAbove) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->insertWidget(1, widget);
    // The layout's own gap is counted in: with a spacing of 6 and spaceAbove 20, a spacer of 14 is
    // inserted. A negative spacing counts as 0.
    const int gap = qMax(0, column->spacing());
    if (spaceAbove > gap) column->insertSpacing(1, spaceAbove - gap);
}

QCoro::Task<void> UrlLookupSection::run() {
    QPointer<UrlLookupSection> alive(this);
    search_->setEnabled(false);
    std::optional<QString> message;
    try {
        auto looking = lookup(field_->text().trimmed());
        message = co_await std::move(looking);
    } catch (...) {
        message = ObjectX::localizedErrorMessage(std::current_exception());
    }
    if (!alive) co_return;
    // Checks the text anew, since it may have been edited during the wait.
    search_->setEnabled(isWebUrl(field_->text()));
    if (message && isVisible()) BuildContextX::toast(this, *message);
}
