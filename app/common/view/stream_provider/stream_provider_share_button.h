#pragma once

#include "common/view/palette_change_hook.h"
#include "common/view/stream_provider/stream_provider.h"

#include <QColor>
#include <QString>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <optional>

// One button of the stream-provider row. With `onSearch` it is the single globe button that
// calls it; without, it opens `provider`'s web search for `text` in the browser and then
// calls `onTap`.
class StreamProviderShareButton : public QToolButton {
    Q_OBJECT
public:
    StreamProviderShareButton(QString text, StreamProvider provider,
                              std::function<void()> onSearch = {}, std::function<void()> onTap = {},
                              std::optional<QColor> color = std::nullopt,
                              QWidget* parent = nullptr);

    StreamProvider streamProvider() const { return provider_; }
    bool isSearchButton() const { return bool(onSearch_); }

    // Every character of : / ? # [ ] @ ! $ & ' ( ) * + , ; = % becomes a space, then the
    // ends are trimmed.
    static QString cleanSearchText(const QString& text);
    // The web address of `provider`'s search for the cleaned text; the text is
    // percent-encoded as UTF-8 wherever it goes. `countryCode` chooses the Amazon store.
    static QUrl buildAddress(StreamProvider provider, const QString& cleanedText,
                             const std::optional<QString>& countryCode);
    // The domain suffix of the Amazon store for a lower-case country code: "co.uk" for
    // "gb" and "ie", "com" for the United States, any other country and none.
    static QString getAmazonSuffix(const std::optional<QString>& countryCode);

private:
    void press();
    void refresh();

    QString text_;
    StreamProvider provider_;
    std::function<void()> onSearch_;
    std::function<void()> onTap_;
    std::optional<QColor> color_;
    PaletteChangeHook paletteHook_{this, [this] { refresh(); },
                                   PaletteChangeHook::Also::languageChange};
};
