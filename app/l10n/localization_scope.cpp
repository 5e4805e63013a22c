#include "l10n/localization_scope.h"

#include "l10n/app_localizations_delegate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
LocalizationScope* current = nullptr;
}

const AppLocalizations& AppLocalizations::of() {
    if (current == nullptr)
        throw std::logic_error("AppLocalizations::of() needs a LocalizationScope");
    return current->localizations();
}

LocalizationScope::LocalizationScope(QObject* parent)
    : LocalizationScope(&systemPreferredLocales, parent) {}

LocalizationScope::LocalizationScope(const QStringList& preferredLocales, QObject* parent)
    : LocalizationScope([preferredLocales] { return preferredLocales; }, parent) {}

LocalizationScope::LocalizationScope(LocaleSource source, QObject* parent)
    : QObject(parent), source_(std::move(source)) {
    if (current != nullptr)
        throw std::logic_error("only one LocalizationScope may exist at a time");
    current = this;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        directionBefore_ = QGuiApplication::layoutDirection();
    apply(resolve(source_()), false);
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

LocalizationScope::~LocalizationScope() {
    if (qtTranslator_) QCoreApplication::removeTranslator(qtTranslator_.get());
    if (directionBefore_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(*directionBefore_);
    if (current == this) current = nullptr;
}

LocalizationScope* LocalizationScope::instance() {
    return current;
}

void LocalizationScope::setPreferredLocales(const QStringList& preferredLocales) {
    const LocaleId locale = resolve(preferredLocales);
    if (locale != locale_) apply(locale, true);
}

void LocalizationScope::reload() {
    setPreferredLocales(source_());
}

QStringList LocalizationScope::systemPreferredLocales() {
    // The raw names, not QLocale objects: those would fill in a likely country.
    return QLocale::system().uiLanguages();
}

const QList<LocaleId>& LocalizationScope::supportedLocales() {
    static const QList<LocaleId> locales = [] {
        const LocaleId english(u"en"_s);
        QList<LocaleId> all{english};
        for (const LocaleId& locale : AppLocalizationsDelegate::supportedLocales()) {
            if (!all.contains(locale)) all.append(locale);
        }
        return all;
    }();
    return locales;
}

LocaleId LocalizationScope::resolve(const QStringList& preferredLocales) {
    // The first preferred locale that any table serves wins: its language and country when
    // a country table exists, else its language.
    for (const QString& name : preferredLocales) {
        const std::optional<LocaleId> preferred = LocaleId::parse(name);
        if (!preferred) continue;
        if (!preferred->country().isEmpty() && supportedLocales().contains(*preferred))
            return *preferred;
        const LocaleId language(preferred->language());
        if (supportedLocales().contains(language)) return language;
    }
    return supportedLocales().first();
}

bool LocalizationScope::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange) reload();
    return QObject::eventFilter(watched, event);
}

void LocalizationScope::apply(const LocaleId& locale, bool announce) {
    locale_ = locale;
    localizations_ = &AppLocalizationsDelegate::load(locale);
    loadQtTranslation();
    // Right-to-left languages mirror every layout; Qt's own translation would say so only
    // where its file is installed.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setLayoutDirection(QLocale(locale_.name()).textDirection());
    if (!announce) return;
    Q_EMIT localeChanged();
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // QApplication passes it on to every window, and each widget to its children.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(app, &change);
    }
}

void LocalizationScope::loadQtTranslation() {
    // Qt's own dialogs and buttons; English needs none, and a missing file leaves them English.
    if (qtTranslator_) {
        QCoreApplication::removeTranslator(qtTranslator_.get());
        qtTranslator_.reset();
    }
    if (locale_.language() == u"en" || QCoreApplication::instance() == nullptr) return;
    QStringList candidates{locale_.name()};
    if (locale_.name() == u"zh") candidates = {u"zh_CN"_s};
    if (locale_.name() == u"zh_HK") candidates.append(u"zh_TW"_s);
    const QString directory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    for (const QString& candidate : candidates) {
        // load() also tries the name without its country ("qtbase_de_AT" -> "qtbase_de").
        if (translator->load(u"qtbase_"_s + candidate, directory)) {
            // Installing posts a LanguageChange of its own; apply() sends one either way.
            QCoreApplication::installTranslator(translator.get());
            qtTranslator_ = std::move(translator);
            return;
        }
    }
}
