/*
 * Draws feed HTML either as a wrapped rich text with links or as a single elided line of plain
 * text. The constructor prepares the markup and rebuild loads it into a document that fetches
 * nothing. The wrapped form is measured, painted and searched for links through that document,
 * while the one-line form is painted directly from the plain text and takes no taps itself.
 */
#include "common/view/cards/html_text.h"

#include "common/view/theme/theme_controller.h"
#include "extensions/html_entities.h"
#include "platform/plugins/url_opener_plugin.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Feed HTML may name local files or remote pictures: load nothing.
class ResourceFreeDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    // An empty answer for every kind of resource keeps the base class from looking the address up
    // itself.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

QString alignName(HtmlText::Align align) {
    switch (align) {
        case HtmlText::Align::left:
            return u"left"_s;
        case HtmlText::Align::right:
            return u"right"_s;
        case HtmlText::Align::center:
            return u"center"_s;
        case HtmlText::Align::justify:
            return u"justify"_s;
        case HtmlText::Align::start:
            return u"start"_s;
        case HtmlText::Align::end:
            return u"end"_s;
    }
    return u"start"_s;
}

}  // namespace

HtmlText::HtmlText(QString html, std::optional<QColor> color, bool oneLine, Align textAlign,
                   QWidget* parent)
    : QWidget(parent),
      // Names Qt's rich text does not know would show as written.
      html_(HtmlEntities::withNumericReferences(html)),
      color_(std::move(color)),
      oneLine_(oneLine),
      align_(textAlign),
      document_(new ResourceFreeDocument(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change when hovering over a link.
    setMouseTracking(true);
    if (oneLine_) setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rebuild();
}

QString HtmlText::cssColor(const QColor& color) {
    // Each channel is padded to two hexadecimal digits, so red 255, green 10, blue 0 gives #FF0A00
    // and not #FFA0.
    return u"#%1%2%3"_s.arg(color.red(), 2, 16, QChar(u'0'))
        .arg(color.green(), 2, 16, QChar(u'0'))
        .arg(color.blue(), 2, 16, QChar(u'0'))
        .toUpper();
}

QList<std::pair<QString, QString>> HtmlText::styleDeclarations(const QColor& color, bool oneLine,
                                                               Align align) {
    QList<std::pair<QString, QString>> d{{u"color"_s, cssColor(color)}};
    if (oneLine) {
        d << std::pair{u"overflow"_s, u"hidden"_s} << std::pair{u"text-overflow"_s, u"ellipsis"_s}
          << std::pair{u"width"_s, u"100%"_s} << std::pair{u"display"_s, u"-webkit-box"_s}
          << std::pair{u"-webkit-line-clamp"_s, u"1"_s} << std::pair{u"line-clamp"_s, u"1"_s}
          << std::pair{u"-webkit-box-orient"_s, u"vertical"_s};
    }
    d << std::pair{u"text-align"_s, alignName(align)};
    return d;
}

// The scheme has to be one of the three, so a file address is refused, and so is a relative one,
// whose scheme is empty.
bool HtmlText::isOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s);
}

QColor HtmlText::effectiveColor() const {
    return color_.value_or(ThemeController::current().colorScheme.onSurface);
}

QString HtmlText::plainText() const {
    return QTextDocumentFragment::fromHtml(html_).toPlainText();
}

void HtmlText::rebuild() {
    // Qt's renderer understands colour and alignment; the clamping declarations are honoured
    // by eliding the one-line form ourselves.
    QString css = u"* { "_s;
    // A wrapped text in that colour with start alignment gets "* { color: #FF0A00; text-align:
    // start; }".
    for (const auto& [name, value] : styleDeclarations(effectiveColor(), oneLine_, align_)) {
        css += name + u": "_s + value + u"; "_s;
    }
    css += u"}"_s;
    // The style sheet has to be set before the HTML, because Qt applies it only to content loaded
    // afterwards.
    document_->setDefaultStyleSheet(css);
    document_->setDefaultFont(ThemeController::current().textTheme.bodyMedium.font());
    document_->setDocumentMargin(0);
    if (oneLine_) {
        document_->setPlainText(plainText().simplified());
    } else {
        document_->setHtml(html_);
    }
    updateGeometry();
}

// This lays the shared document out anew at the given width and leaves it so. The height is
// rounded up so that a fraction of a pixel does not cut the last line.
int HtmlText::heightForWidth(int width) const {
    document_->setTextWidth(width);
    return int(std::ceil(document_->size().height()));
}

QSize HtmlText::sizeHint() const {
    // The one-line form asks for a fixed 200 whatever its text, since it expands with the layout
    // and elides what does not fit.
    if (oneLine_) return {200, fontMetrics().height()};
    return {400, heightForWidth(400)};
}

void HtmlText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    if (oneLine_) {
        p.setFont(document_->defaultFont());
        p.setPen(effectiveColor());
        // Paragraphs and line breaks become single spaces, so "<p>One</p><p>Two</p>" is drawn as
        // "One Two". Eliding happens at each paint and so follows the current width.
        const QString text =
            p.fontMetrics().elidedText(plainText().simplified(), Qt::ElideRight, width());
        // Start and justify both end up on the left here.
        const Qt::Alignment h = align_ == Align::center                          ? Qt::AlignHCenter
                                : align_ == Align::right || align_ == Align::end ? Qt::AlignRight
                                                                                 : Qt::AlignLeft;
        p.drawText(rect(), h | Qt::AlignVCenter, text);
        return;
    }
    // Measuring may have left the document at another width, so the real one is set again before
    // drawing.
    document_->setTextWidth(width());
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The palette colours text that has no colour of its own in the document.
    ctx.palette.setColor(QPalette::Text, effectiveColor());
    document_->documentLayout()->draw(&p, ctx);
}

void HtmlText::mouseMoveEvent(QMouseEvent* event) {
    const bool onLink =
        !oneLine_ && !document_->documentLayout()->anchorAt(event->position()).isEmpty();
    setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void HtmlText::mouseReleaseEvent(QMouseEvent* event) {
    // The base class ignores the event, which lets it travel on to the parent; a tap beside any
    // link does the same below.
    if (oneLine_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QString anchor = document_->documentLayout()->anchorAt(event->position());
    if (anchor.isEmpty()) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Strict parsing makes a malformed address invalid, and isOpenableLink then refuses it. The
    // signal is sent only after the opener reports success, but a tap on a link is accepted either
    // way and does not reach the parent.
    const QUrl url(anchor, QUrl::StrictMode);
    // Other schemes could start local handlers: they are ignored, as is a failed open.
    if (isOpenableLink(url) && UrlOpenerPlugin::open(url)) Q_EMIT linkOpened(url);
    event->accept();
}
