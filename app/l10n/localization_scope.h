#pragma once

#include "l10n/app_localizations.h"
#include "l10n/locale_id.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTranslator;

// Holds the message table of the application's locale, resolved from the system's preferred
// locales: the best match of language and country, else of language alone, else English.
// Create one, before the first window, for the life of the application; AppLocalizations::of()
// reads its table. When the locale changes, it swaps the table, loads Qt's own translation for
// the standard dialogs and buttons, emits localeChanged() and sends QEvent::LanguageChange to
// every window, so views set their texts again (QWidget::changeEvent). The application
// lays out right to left for a right-to-left language.
class LocalizationScope : public QObject {
    Q_OBJECT

public:
    // Gives the preferred locales as raw names ("pt_BR", "zh-Hant-TW"), most preferred first.
    using LocaleSource = std::function<QStringList()>;

    // Resolves from the system's preferred locales and follows their changes.
    explicit LocalizationScope(QObject* parent = nullptr);
    // Resolves from `source`, and again whenever the application receives
    // QEvent::LocaleChange (which Qt sends when the system's locale changes).
    explicit LocalizationScope(LocaleSource source, QObject* parent = nullptr);
    // Resolves from a fixed list (tests, or a host that chooses the language itself).
    explicit LocalizationScope(const QStringList& preferredLocales, QObject* parent = nullptr);
    ~LocalizationScope() override;

    // The scope that of() reads, or null when there is none.
    static LocalizationScope* instance();

    const AppLocalizations& localizations() const { return *localizations_; }
    const LocaleId& locale() const { return locale_; }

    // Resolves again; when the resolved locale differs, switches every text to it.
    void setPreferredLocales(const QStringList& preferredLocales);
    // Asks the source again and applies its answer (what QEvent::LocaleChange triggers).
    void reload();

    // The system's preferred locales as raw names, most preferred first.
    static QStringList systemPreferredLocales();
    // The application's locales: "en" first, then the catalogue's other 26 in its order.
    static const QList<LocaleId>& supportedLocales();
    // The entry of supportedLocales() that the preferred locales resolve to.
    static LocaleId resolve(const QStringList& preferredLocales);

Q_SIGNALS:
    void localeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const LocaleId& locale, bool announce);
    void loadQtTranslation();

    LocaleSource source_;
    LocaleId locale_;
    const AppLocalizations* localizations_ = nullptr;
    std::unique_ptr<QTranslator> qtTranslator_;
    std::optional<Qt::LayoutDirection> directionBefore_;
};
