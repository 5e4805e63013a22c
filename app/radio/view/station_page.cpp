/*
 * Shows one radio station, looked up by uuid, under a header that stays for the page's whole life.
 * The constructor builds the header and watches the lookup; each change of it runs rebuild, which
 * reduces the state to one of four body kinds, sets the title and swaps the widget below the
 * header. For a found station, stationBody assembles picture, tags, buttons and history from that
 * one Audio value. A failed lookup shows an error page whose retry invalidates the same provider,
 * so its outcome comes back through the watch and rebuild.
 */
#include "radio/view/station_page.h"

#include "common/data/audio_page_type.h"
#include "common/navigation/page_audio_type.h"
#include "common/view/buttons/stared_station_icon_button.h"
#include "common/view/cards/audio_page_header.h"
#include "common/view/cards/avatar_play_button.h"
#include "common/view/controls/search_button.h"
#include "common/view/frame/adaptive_multi_layout_body.h"
#include "common/view/frame/header_bar.h"
#include "common/view/frame/sliver_fill_remaining_progress.h"
#include "common/view/images/audio_fall_back_icon.h"
#include "common/view/images/safe_network_image.h"
#include "common/view/theme/color_x.h"
#include "common/view/widget_x.h"
#include "l10n/app_localizations.h"
#include "platform/state/state_scope.h"
#include "radio/view/radio_navigation.h"
#include "radio/view/radio_page_copy_history_button.h"
#include "radio/view/radio_page_tag_bar.h"
#include "radio/view/sliver_radio_history_list.h"
#include "radio/view/station_error_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget* stationPageFallBack(const Audio& station) {
    const QString uuid = station.uuid().value_or(QString());
    // The letter stands in for a missing or empty uuid, so the colour is always picked from a text
    // with at least one character.
    return new AudioFallBackIcon(station, 100, getAlphabetColor(uuid.isEmpty() ? u"a"_s : uuid));
}

}  // namespace

StationPage::StationPage(StateScope& scope, QString uuid, QWidget* parent)
    : QWidget(parent), scope_(scope), uuid_(std::move(uuid)) {
    PageAudioType::mark(this, AudioType::radio);
    setObjectName(u"stationPage"_s);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    title_ = WidgetX::plainLabel(AppLocalizations::of().station(), this);
    title_->setObjectName(u"pageTitle"_s);
    auto* search = new SearchButton([this] { openSearch(scope_); }, false, this);
    search->setObjectName(u"stationSearchButton"_s);
    search->setContentsMargins(5, 0, 5, 0);
    header_ = new HeaderBar(scope_, title_, {search}, true, true, this);
    column_->addWidget(header_);
    // The watch comes after title_, header_ and column_ are set, because rebuild uses all three.
    // The direct call that follows gives the page its first body from the state at hand.
    station_ = scope_.watch(stationManagerProvider(uuid_), [this] { rebuild(); });
    rebuild();
}

QString StationPage::titleText() const {
    return title_->text();
}

// Null and empty count alike as missing: a station with an empty title and the uuid "abc" is
// called "abc".
QString StationPage::stationTitle(const std::optional<Audio>& station, const QString& fallBack) {
    if (station && station->title() && !station->title()->isEmpty()) return *station->title();
    if (station && station->uuid() && !station->uuid()->isEmpty()) return *station->uuid();
    return fallBack;
}

QString StationPage::subTitle(const Audio& station) {
    QString line =
        (station.bitRate() ? QString::number(*station.bitRate()) : QString()) + u" kbps"_s;
    const QString codec = station.codec().value_or(QString());
    if (!codec.isEmpty()) line += u" · "_s + codec;
    return line;
}

QString StationPage::subTitleLine(const Audio& station) {
    return AppLocalizations::of().station() + u" · "_s + subTitle(station);
}

void StationPage::openSearch(StateScope& scope) {
    RadioNavigation::radioNameSearch(scope);
}

void StationPage::rebuild() {
    const auto& state = station_.state();
    // There are two levels here: a null pointer means the lookup has no value, while a pointer to
    // an empty optional means it finished without finding a station. Both end up as an empty
    // `station`, so loading and error have to be tested before notFound.
    const std::optional<Audio>* value = state.valueOrNull();
    const std::optional<Audio> station = value ? *value : std::nullopt;
    Body kind = Body::station;
    if (state.isLoading())
        kind = Body::loading;
    else if (state.hasError())
        kind = Body::error;
    else if (!station)
        kind = Body::notFound;

    // The station's name is used just for the station body. During a new lookup or after an error
    // the header falls back to the plain word, even if the state still carries an earlier value.
    title_->setText(stationTitle(kind == Body::station ? station : std::nullopt,
                                 AppLocalizations::of().station()));
    header_->refresh();
    // The progress ring and the not-found message hold nothing of the state, so they can stay when
    // the kind repeats. The station and error bodies are built from its value or exception and
    // must be made anew each time. The test of body_ matters on the first call: bodyKind_ starts
    // as loading, so without it no ring would ever be created.
    if (body_ && kind == bodyKind_ && kind != Body::station && kind != Body::error) return;
    bodyKind_ = kind;
    if (body_) {
        // Taking a widget out of the layout neither hides nor deletes it, so it is hidden at once.
        // Its deletion waits for the event loop, since this call may have started inside the old
        // body, as when its retry invalidates the provider.
        column_->removeWidget(body_);
        body_->hide();
        body_->deleteLater();
    }
    switch (kind) {
        case Body::loading:
            body_ = new SliverFillRemainingProgress(this);
            break;
        case Body::error:
            body_ = new StationErrorPage(scope_, uuid_, state.error(), this);
            break;
        case Body::notFound: {
            auto* message = WidgetX::plainLabel(AppLocalizations::of().stationNotFound(), this);
            message->setObjectName(u"stationNotFound"_s);
            message->setWordWrap(true);
            message->setAlignment(Qt::AlignCenter);
            body_ = message;
            break;
        }
        case Body::station:
            // The optional surely holds a value here: the kind stays station just when the lookup
            // is neither loading nor failed and `station` is set.
            body_ = stationBody(*station);
            break;
    }
    // The stretch gives the body the height that the header leaves over.
    column_->addWidget(body_, 1);
}

QWidget* StationPage::stationBody(const Audio& station) {
    const auto& l10n = AppLocalizations::of();
    QWidget* image = nullptr;
    if (station.imageUrl() && !station.imageUrl()->isEmpty()) {
        SafeNetworkImage::Params params;
        params.url = *station.imageUrl();
        params.fit = BoxFit::scaleDown;
        params.height = headerImageSize;
        params.width = headerImageSize;
        // Two separate fall-backs, because a widget can have a single parent: one is for the time
        // of loading, the other for a failed image.
        params.placeholder = stationPageFallBack(station);
        params.fallBackIcon = stationPageFallBack(station);
        image = new SafeNetworkImage(scope_.services(), std::move(params));
    } else {
        image = stationPageFallBack(station);
    }
    image->setObjectName(u"stationImage"_s);
    image->setFixedSize(headerImageSize, headerImageSize);

    auto* tagBox = new QWidget;
    // At most this wide; a narrower header column wraps the tags instead of cutting them.
    tagBox->setMaximumWidth(tagBarWidth);
    auto* tagLayout = new QVBoxLayout(tagBox);
    tagLayout->setContentsMargins(0, 0, 0, 0);
    tagLayout->addWidget(new RadioPageTagBar(scope_, station));

    AudioPageHeader::Params header;
    // With neither title nor uuid the heading stays empty, as the label already reads "Station".
    header.title = stationTitle(station, QString());
    header.image = image;
    header.label = l10n.station();
    header.subTitle = subTitle(station);
    header.description = tagBox;

    auto* panel = new QWidget;
    panel->setObjectName(u"stationControlPanel"_s);
    auto* row = new QHBoxLayout(panel);
    row->setSpacing(10);
    row->addStretch();
    row->addWidget(new StaredStationIconButton(scope_, station));
    // The play button needs a uuid, and reading an empty optional would be undefined behaviour.
    // Without one the row holds the star alone, which the stretches on both sides keep centred.
    if (station.uuid()) {
        row->addWidget(new AvatarPlayButton(scope_, *station.uuid(), AudioPageType::radio));
        row->addWidget(new RadioPageCopyHistoryButton(scope_, station));
    }
    row->addStretch();

    auto* list = new SliverRadioHistoryList(scope_, station.title(), false);
    return new AdaptiveMultiLayoutBody(new AudioPageHeader(std::move(header)), panel, list, nullptr,
                                       nullptr, this);
}
