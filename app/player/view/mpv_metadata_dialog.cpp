/*
 * Lists a stream's metadata in a column: a picture if there is an address for one, a row of links
 * for the announced title, then a flat button for each entry. show() creates the widget and passes
 * it to showModal() as a detached task, so the caller does not wait for it to close. row() finds
 * an entry's button again by its key.
 */
#include "player/view/mpv_metadata_dialog.h"

#include "common/view/build_context_x.h"
#include "common/view/images/safe_network_image.h"
#include "common/view/stream_provider/stream_provider_row.h"
#include "common/view/stream_provider/web_url_opener.h"
#include "common/view/widget_x.h"
#include "platform/async.h"
#include "platform/state/state_scope.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MpvMetadataDialog::MpvMetadataDialog(StateScope& scope, std::optional<QString> imageUrl,
                                     MpvMetaData metadata, QWidget* parent)
    : QWidget(parent), metadata_(std::move(metadata)) {
    setObjectName(u"mpvMetadataDialog"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 10);
    if (imageUrl) {
        SafeNetworkImage::Params params;
        params.url = *imageUrl;
        params.fit = BoxFit::fitHeight;
        params.width = 250;
        column->addWidget(new SafeNetworkImage(scope.services(), std::move(params), this));
    }
    // Read from the member, since the constructor's parameter has already been moved from.
    auto* links =
        new StreamProviderRow(metadata_.icyTitle(), {}, {}, std::nullopt, Qt::AlignLeft, this);
    auto* linkBox = new QVBoxLayout;
    linkBox->setContentsMargins(8, 8, 8, 0);
    linkBox->addWidget(links);
    column->addLayout(linkBox);
    const auto entries = metadata_.toMap();
    // Walked backwards, so the rows appear in the reverse of toMap()'s order.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        const auto& [key, value] = *it;
        auto* row = new QPushButton(WidgetX::actionText(key + u"\n"_s + value), this);
        // The key serves as object name, which is what row() searches for.
        row->setObjectName(key);
        row->setFlat(true);
        row->setStyleSheet(u"text-align: left;"_s);
        // Only this entry gets a click handler; a click on another row opens nothing.
        if (key == u"icy-url"_s) {
            // The stream announced it: only a web address is opened, never a local handler.
            connect(row, &QPushButton::clicked, this, [url = value] { WebUrlOpener::open(url); });
        }
        column->addWidget(row);
    }
}

void MpvMetadataDialog::show(StateScope& scope, std::optional<QString> imageUrl,
                             MpvMetaData metadata, QWidget* context) {
    // The arguments are moved on, so the dialog owns its own metadata however long it stays open.
    // The name labels the detached task.
    detachLogged(
        showModal(new MpvMetadataDialog(scope, std::move(imageUrl), std::move(metadata)), context),
        u"MpvMetadataDialog"_s);
}

// Gives null when the metadata had no entry with this key.
QPushButton* MpvMetadataDialog::row(const QString& key) const {
    return findChild<QPushButton*>(key);
}
