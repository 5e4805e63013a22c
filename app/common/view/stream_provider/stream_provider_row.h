#pragma once

#include "common/view/stream_provider/stream_provider_share_button.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// The row of streaming-service searches for a text: one button per service, or, given
// `onSearch`, only the globe button that calls it. The buttons stand without gaps across
// the full width, placed by `alignment` (Qt::AlignLeft, or Qt::AlignJustify for equal
// space between them).
class StreamProviderRow : public QWidget {
    Q_OBJECT
public:
    StreamProviderRow(QString text, std::function<void()> onSearch = {},
                      std::function<void()> onTap = {},
                      std::optional<QColor> iconColor = std::nullopt,
                      Qt::Alignment alignment = Qt::AlignLeft, QWidget* parent = nullptr);

    QList<StreamProviderShareButton*> buttons() const { return buttons_; }

private:
    QList<StreamProviderShareButton*> buttons_;
};
