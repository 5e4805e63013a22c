#include "common/view/cards/audio_page_header.h"

#include "common/view/widget_x.h"

#include "common/view/cards/centred_wrap_row.h"
#include "common/view/controls/tap_able_text.h"
#include "common/view/theme/color_x.h"
#include "common/view/theme/theme_controller.h"
#include "common/view/theme/theme_data_x.h"
#include "l10n/app_localizations.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// The picture box: clipped to the header's corner radius.
class HeaderImageBox : public QWidget {
public:
    HeaderImageBox(QWidget* image, double radius) {
        setFixedSize(200, 200);
        auto* clip = new QWidget(this);
        clip->setGeometry(rect());
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), radius, radius);
        clip->setMask(QRegion(path.toFillPolygon().toPolygon()));
        if (image) {
            image->setParent(clip);
            image->setGeometry(clip->rect());
        }
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(ColorX::withAlpha(ThemeController::current().colorScheme.shadow, 0.1));
        shadow->setBlurRadius(2);
        shadow->setOffset(0, 0);
        setGraphicsEffect(shadow);
    }
};

}  // namespace

AudioPageHeader::AudioPageHeader(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
    const ThemeData& theme = ThemeController::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(0);

    column->addWidget(new HeaderImageBox(params_.image, params_.borderRadius), 0, Qt::AlignHCenter);
    column->addSpacing(20);

    title_ = new QLabel(this);
    // Titles come from tags, feeds and stations: never read as markup.
    title_->setTextFormat(Qt::PlainText);
    const TextStyle titleStyle = ThemeDataX::pageHeaderStyle(theme);
    title_->setFont(titleStyle.font());
    title_->setAlignment(Qt::AlignCenter);
    // The header breaks the title into its lines itself (see resizeEvent), so that the second
    // line can end with an ellipsis; the label follows the header's width.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    title_->setText(params_.title);
    column->addWidget(title_);
    column->addSpacing(10);

    if (params_.subTitle) {
        const TextStyle style = ThemeDataX::pageHeaderSubtitleStyle(theme);
        const QString label = params_.label.value_or(AppLocalizations::of().album());
        std::function<void()> labelTap;
        if (params_.onLabelTap && params_.label)
            labelTap = [this, label] { params_.onLabelTap(label); };
        QList<QWidget*> items{new TapAbleText(label, labelTap, style, 1)};
        if (!params_.subTitle->isEmpty()) {
            auto* dot = new QLabel(QStringLiteral("·"));
            dot->setFont(style.font());
            dot->setContentsMargins(5, 0, 5, 0);
            CentredWrapRow::markSeparator(dot);
            items << dot;
            std::function<void()> subTap;
            if (params_.onSubTitleTap) {
                subTap = [this, text = *params_.subTitle] { params_.onSubTitleTap(text); };
            }
            items << new TapAbleText(*params_.subTitle, subTap, style, 1);
        }
        // The line takes the header's width and wraps the subtitle below the label when both
        // do not fit on one line (the dot between them then goes); only a text wider than the
        // header is cut.
        subTitleLine_ = new CentredWrapRow(items, this);
        column->addWidget(subTitleLine_);
    } else if (params_.subTitleView) {
        params_.subTitleView->setParent(this);
        // The whole width: a wrapping view (the genre bar) centres its own rows.
        column->addWidget(params_.subTitleView);
    }

    if (params_.description) {
        column->addSpacing(10);
        params_.description->setParent(this);
        // A wrapped text takes the whole width, centred inside: an aligned item gets its one-line
        // width, so it would be given too little height and cut.
        if (auto* label = qobject_cast<QLabel*>(params_.description); label && label->wordWrap()) {
            label->setAlignment(Qt::AlignHCenter);
            column->addWidget(label);
        } else {
            column->addWidget(params_.description, 0, Qt::AlignHCenter);
        }
    }
}

QString AudioPageHeader::elidedLines(const QString& text, const QFont& font, int width, int lines) {
    if (width <= 0 || lines <= 0) return text;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList shown;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == lines - 1) {
            // The last line takes the rest of the text, cut with an ellipsis if it is too long.
            shown << QFontMetrics(font).elidedText(text.mid(line.textStart()).simplified(),
                                                   Qt::ElideRight, width);
            break;
        }
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown.join(u'\n');
}

void AudioPageHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At most two lines; a longer title ends with an ellipsis instead of being cut off unmarked.
    const int width =
        title_->contentsRect().width() > 0 ? title_->contentsRect().width() : this->width() - 40;
    const QString shown = elidedLines(params_.title, title_->font(), width, 2);
    if (title_->text() != shown) title_->setText(shown);
    const bool whole = QString(shown).replace(u'\n', u' ') == params_.title.simplified();
    title_->setToolTip(whole ? QString() : WidgetX::plainToolTip(params_.title));
}

bool AudioPageHeader::showsSubTitle() const {
    return params_.subTitle && !params_.subTitle->isEmpty();
}
