/*
 * Fills a horizontal layout with either one search button or one button per service, then places
 * them with stretches. The stretches replace layout alignment: one on the free side for left or
 * right, both sides for centre, and one between neighbours for justify.
 */
#include "common/view/stream_provider/stream_provider_row.h"

#include <QHBoxLayout>

StreamProviderRow::StreamProviderRow(QString text, std::function<void()> onSearch,
                                     std::function<void()> onTap, std::optional<QColor> iconColor,
                                     Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (onSearch) {
        // The provider only fills the parameter: a button with onSearch neither draws nor opens
        // it. onTap is not passed on in this mode.
        buttons_ << new StreamProviderShareButton(text, StreamProvider::youTubeMusic, onSearch, {},
                                                  iconColor, this);
    } else {
        for (StreamProvider provider : streamProviders()) {
            buttons_ << new StreamProviderShareButton(text, provider, {}, onTap, iconColor, this);
        }
    }
    const bool spread = alignment.testFlag(Qt::AlignJustify);
    if (alignment.testFlag(Qt::AlignRight) || alignment.testFlag(Qt::AlignHCenter))
        layout->addStretch();
    for (int i = 0; i < buttons_.size(); ++i) {
        if (spread && i > 0) layout->addStretch();
        layout->addWidget(buttons_[i]);
    }
    if (alignment.testFlag(Qt::AlignLeft) || alignment.testFlag(Qt::AlignHCenter))
        layout->addStretch();
}
