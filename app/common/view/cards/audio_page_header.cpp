#include "common/view/cards/audio_page_header.h"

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

AudioPageHeader::AudioPageHeader(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params)) {
    const ThemeData& theme = ThemeController::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 20);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignHCenter);

    column->addWidget(new HeaderImageBox(params_.image, params_.borderRadius), 0, Qt::AlignHCenter);
    column->addSpacing(20);

    title_ = new QLabel(this);
    const TextStyle titleStyle = ThemeDataX::pageHeaderStyle(theme);
    title_->setFont(titleStyle.font());
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    title_->setMaximumHeight(QFontMetrics(titleStyle.font()).lineSpacing() * 2);
    title_->setText(params_.title);
    column->addWidget(title_);
    column->addSpacing(10);

    if (params_.subTitle) {
        const TextStyle style = ThemeDataX::pageHeaderSubtitleStyle(theme);
        subTitleLine_ = new QWidget(this);
        auto* row = new QHBoxLayout(subTitleLine_);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        const QString label = params_.label.value_or(AppLocalizations::of().album());
        std::function<void()> labelTap;
        if (params_.onLabelTap && params_.label) labelTap = [this, label] { params_.onLabelTap(label); };
        row->addWidget(new TapAbleText(label, labelTap, style, 1, subTitleLine_));
        if (!params_.subTitle->isEmpty()) {
            auto* dot = new QLabel(QStringLiteral("·"), subTitleLine_);
            dot->setFont(style.font());
            dot->setContentsMargins(5, 0, 5, 0);
            row->addWidget(dot);
            std::function<void()> subTap;
            if (params_.onSubTitleTap) {
                subTap = [this, text = *params_.subTitle] { params_.onSubTitleTap(text); };
            }
            row->addWidget(new TapAbleText(*params_.subTitle, subTap, style, 1, subTitleLine_));
        }
        column->addWidget(subTitleLine_, 0, Qt::AlignHCenter);
    } else if (params_.subTitleView) {
        params_.subTitleView->setParent(this);
        column->addWidget(params_.subTitleView, 0, Qt::AlignHCenter);
    }

    if (params_.description) {
        column->addSpacing(10);
        params_.description->setParent(this);
        column->addWidget(params_.description, 0, Qt::AlignHCenter);
    }
}

bool AudioPageHeader::showsSubTitle() const { return params_.subTitle && !params_.subTitle->isEmpty(); }
