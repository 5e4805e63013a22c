/*
 * Turns a press into a toast for the current audio. The text is the audio's url or, without one,
 * artist and title; the url also decides what the toast offers: the service searches without one,
 * a single open button for a web address, and no search row for other addresses.
 */
#include "common/view/stream_provider/share_button.h"

#include "common/view/icons/iconz.h"
#include "common/view/stream_provider/stream_provider_toast.h"
#include "common/view/stream_provider/web_url_opener.h"
#include "l10n/app_localizations.h"

using namespace Qt::StringLiterals;

ShareButton::ShareButton(bool active, Audio audio, QWidget* parent)
    : QToolButton(parent), audio_(std::move(audio)) {
    setAutoRaise(true);
    setEnabled(active);
    setIconSize(QSize(20, 20));
    connect(this, &QToolButton::clicked, this, &ShareButton::press);
    refresh();
}

QString ShareButton::shareText(const Audio& audio) {
    if (audio.url()) return *audio.url();
    return audio.artist().value_or(QString()) + u" - "_s + audio.title().value_or(QString());
}

void ShareButton::press() {
    const QString text = shareText(audio_);
    std::function<void()> onSearch;
    if (audio_.url()) {
        // The address comes from a feed or a directory: only a web address is offered.
        if (!WebUrlOpener::isWebUrl(QUrl(*audio_.url()))) {
            BuildContextX::toast(this, new CopyClipboardContent(text, false));
            return;
        }
        // The url is copied into the callback, so a later setAudio does not change what an open
        // toast leads to.
        onSearch = [url = *audio_.url()] { WebUrlOpener::open(url); };
    }
    StreamProviderToast::show(this, text, std::move(onSearch));
}

void ShareButton::refresh() {
    setIcon(Iconz::icon(Iconz::share()));
    setToolTip(AppLocalizations::of().share());
}
