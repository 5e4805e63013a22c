/*
 * Exercises LocalizationScope inside a running QApplication: which texts AppLocalizations::of()
 * returns, how open widgets follow a switch, and how the layout direction and Qt's own texts go
 * along. The scope is application-wide state, so at most one may live at a time and each test must
 * end its own before the next begins. Tests change the locale, let the event loop deliver what
 * that caused, and then look at the widgets.
 */
#include "l10n/localization_scope.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// A view as pages are meant to be written: it sets its texts from the catalogue, and again
// when the language changes.
class Probe : public QWidget {
public:
    // Needs a living scope, since of() throws without one. The label has to exist before
    // retranslate() writes to it.
    Probe() {
        auto* layout = new QVBoxLayout(this);
        label = new QLabel(this);
        layout->addWidget(label);
        retranslate();
    }
    QLabel* label;
    int changes = 0;

protected:
    // The event still goes to QWidget afterwards, so the base class can react to it as well.
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) {
            ++changes;
            retranslate();
        }
        QWidget::changeEvent(event);
    }

private:
    // This message suits the tests because its wording differs between the languages they switch
    // to: "Keine", "Aucun", "指定なし".
    void retranslate() { label->setText(AppLocalizations::of().regionNone()); }
};

}  // namespace

TEST(LocalizationScope, OfWithoutAScopeIsAProgrammingError) {
    // Fails at once if an earlier test left its scope alive.
    ASSERT_EQ(LocalizationScope::instance(), nullptr);
    EXPECT_THROW(AppLocalizations::of(), std::logic_error);
    {
        LocalizationScope scope(QStringList{u"de_AT"_s});
        EXPECT_EQ(LocalizationScope::instance(), &scope);
        EXPECT_EQ(AppLocalizations::of().localeName(), u"de");
        EXPECT_EQ(scope.locale().name(), u"de");
        // A second scope is refused while the first lives.
        EXPECT_THROW(LocalizationScope(QStringList{u"fr"_s}), std::logic_error);
    }
    EXPECT_THROW(AppLocalizations::of(), std::logic_error);
}

TEST(LocalizationScope, SwitchingTheLocaleRedrawsTheViews) {
    LocalizationScope scope(QStringList{u"de_DE"_s});
    Probe probe;
    probe.show();
    QApplication::processEvents();
    EXPECT_EQ(probe.label->text(), u"Keine");
    QSignalSpy changed(&scope, &LocalizationScope::localeChanged);
    // Showing the widget may already have brought change events, so counting starts here.
    probe.changes = 0;

    scope.setPreferredLocales({u"fr_CA"_s});
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    // One switch may reach a widget as several LanguageChange events, so only the signal is
    // counted exactly.
    EXPECT_GE(probe.changes, 1);
    EXPECT_EQ(probe.label->text(), u"Aucun");

    // The same resolved locale changes nothing.
    probe.changes = 0;
    // fr_CA and fr_FR both resolve to fr, and the "de" after it is not reached, so there is
    // neither a signal nor an event.
    scope.setPreferredLocales({u"fr_FR"_s, u"de"_s});
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(probe.changes, 0);
}

// Arabic mirrors every layout, whether or not Qt's own Arabic translation is installed; the
// direction goes back when the language does and when the scope ends.
TEST(LocalizationScope, ARightToLeftLanguageMirrorsTheLayouts) {
    ASSERT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
    {
        LocalizationScope scope(QStringList{u"ar_EG"_s});
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        auto* first = new QLabel(u"1"_s);
        auto* second = new QLabel(u"2"_s);
        row->addWidget(first);
        row->addWidget(second);
        window.resize(200, 40);
        window.show();
        // Positions mean something only after the layout has run, hence the events before x() is
        // compared. With Arabic the label added first stands on the right and has the larger x.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
        EXPECT_GT(first->x(), second->x());

        scope.setPreferredLocales({u"de"_s});
        QApplication::processEvents();
        EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
        EXPECT_LT(first->x(), second->x());
        // The direction changes within the call, without waiting for events. The scope then ends
        // while Arabic is active, so the check after the block tests what its destructor restores.
        scope.setPreferredLocales({u"ar"_s});
        EXPECT_EQ(QApplication::layoutDirection(), Qt::RightToLeft);
    }
    EXPECT_EQ(QApplication::layoutDirection(), Qt::LeftToRight);
}

TEST(LocalizationScope, FollowsTheSystemLocaleWhenItChanges) {
    // The scope calls the lambda again on later changes, so this list must outlive it; declaring
    // it first ensures that.
    QStringList system{u"pt-PT"_s};
    LocalizationScope scope([&system] { return system; });
    Probe probe;
    probe.show();
    QApplication::processEvents();
    EXPECT_EQ(AppLocalizations::of().localeName(), u"pt");

    system = {u"pt-BR"_s, u"pt"_s};
    QEvent change(QEvent::LocaleChange);
    // Changing the list does nothing by itself: the LocaleChange event is what makes the scope ask
    // again. sendEvent() does not take ownership, so the same stack event can be sent twice.
    QApplication::sendEvent(qApp, &change);
    QApplication::processEvents();
    EXPECT_EQ(AppLocalizations::of().localeName(), u"pt_BR");

    system = {u"ja_JP"_s};
    QApplication::sendEvent(qApp, &change);
    QApplication::processEvents();
    EXPECT_EQ(probe.label->text(), u"指定なし");
}

TEST(LocalizationScope, QtsOwnButtonsFollowTheLocale) {
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_de.qm"_s;
    // Without this file Qt has no German text for the button, and the test could not tell a fault
    // from a missing package.
    if (!QFile::exists(qm)) GTEST_SKIP() << "Qt's translations are not installed";
    auto scope = std::make_unique<LocalizationScope>(QStringList{u"de_DE"_s});
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Abbrechen");
    // The box was created under German, so this shows that an existing button is reworded, not
    // just a new one.
    scope->setPreferredLocales({u"en"_s});
    QApplication::processEvents();
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Cancel");
    // Ends the scope while the dialog box still exists.
    scope.reset();
}
