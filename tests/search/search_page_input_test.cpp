// The search field: its wait before searching, the source switch and pickers inside it, and its
// shape.
#include "search_page_fixture.h"

namespace {

// Keys come at 0 ms and 300 ms. At 799 ms there is still no call, and at 800 ms there is one, so
// the wait counts from the last key and each key starts it again.
TEST_F(SearchPageTest, TypingSearchesOnce500msAfterTheLastKey) {
    manager().setAudioType(AudioType::radio);
    openPage();
    SearchInput* field = page->input()->textField();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, u"jaz"_s);
    // 300 ms is inside the 500 ms wait, so the search for the first three letters is still pending
    // when the last one is typed.
    clock.advance(300ms);
    QTest::keyClicks(field, u"z"_s);
    clock.advance(499ms);
    settle();
    EXPECT_TRUE(sources->calls.isEmpty());
    clock.advance(1ms);
    settle();
    // One call in all: the half-typed text was dropped, not searched as well.
    ASSERT_EQ(sources->calls.size(), 1);
    EXPECT_EQ(sources->calls[0].name, u"jazz"_s);
    EXPECT_EQ(state().searchQuery, u"jazz"_s);
    EXPECT_TRUE(page->loadingBubble()->isVisible());
    // Completing the future is the directory's answer, and only then may the loading bubble go.
    sources->stations.last().complete(searchPageStations(3));
    settle();
    EXPECT_FALSE(page->loadingBubble()->isVisible());
    EXPECT_EQ(page->radioResults()->resultModel()->rowCount(), 3);
}

TEST_F(SearchPageTest, EmptyingThePodcastFieldAsksForTheChartsOfAllGenres) {
    manager().setSearchQuery(u"a"_s);
    manager().setPodcastGenre(PodcastGenre::music);
    openPage();
    // Without this the search made on opening would be counted with the one under test, and the
    // size check below would see two.
    sources->calls.clear();  // the list's own first search
    SearchInput* field = page->input()->textField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"a"_s);
    field->setFocus();
    // Puts the cursor behind the text without selecting, so that one Backspace removes the single
    // letter.
    field->end(false);
    QTest::keyClick(field, Qt::Key_Backspace);
    clock.advance(500ms);
    settle();
    ASSERT_EQ(sources->calls.size(), 1);
    EXPECT_EQ(sources->calls[0].kind, u"podcast"_s);
    // The genre was set to music before, so this shows that emptying the field also resets the
    // genre.
    EXPECT_EQ(sources->calls[0].genre, PodcastGenre::all);
    EXPECT_EQ(sources->calls[0].query, u""_s);
}

TEST_F(SearchPageTest, SourceSwitchAndCountryPickerWithFavouritesFirst) {
    set(PreferenceKeys::favCountryCodes, QStringList{u"fr"_s, u"de"_s});
    manager().setAudioType(AudioType::radio);
    openPage();
    auto* switcher = page->input()->findChild<AudioTypeFilterSwitcher*>();
    ASSERT_TRUE(switcher);
    ASSERT_EQ(switcher->buttons().size(), 3);
    EXPECT_EQ(switcher->buttons()[0]->toolTip(), u"Local Audio"_s);
    EXPECT_TRUE(switcher->buttons()[1]->isChecked());

    // The search type decides what the input holds: for countries a picker takes the text field's
    // place, once settle() has run.
    manager().setSearchType(SearchType::radioCountry);
    settle();
    auto* picker = qobject_cast<CountryAutoCompleteWithSuffix*>(page->input()->content());
    ASSERT_TRUE(picker);
    picker->field()->setText(QString());  // all countries, not only the current one's
    picker->field()->refresh();
    ASSERT_GE(picker->shownCountries().size(), 3);
    // Austria would come before France by name, so France in front shows that the favourites are
    // moved up.
    EXPECT_EQ(picker->shownCountries()[0], DirectoryCountry::france);
    EXPECT_EQ(picker->shownCountries()[1], DirectoryCountry::germany);
    EXPECT_FALSE(picker->shownCountries().contains(DirectoryCountry::none));
    // Works on the scope, not on the picker. One choice changes the state, stores the lower-case
    // code and searches by the country's name.
    CountryAutoCompleteWithSuffix::choose(*scope, DirectoryCountry::austria);
    settle();
    EXPECT_EQ(state().country, DirectoryCountry::austria);
    EXPECT_EQ(settings->getString(PreferenceKeys::lastCountryCode), u"at"_s);
    EXPECT_EQ(sources->calls.last().country, u"Austria"_s);

    // The podcast switch searches the new source afresh.
    switcher = page->input()->findChild<AudioTypeFilterSwitcher*>();
    // Looked up again because the input's content was swapped since the first lookup, and the old
    // pointer may belong to a deleted widget.
    ASSERT_TRUE(switcher);
    switcher->buttons()[2]->click();
    settle();
    EXPECT_EQ(state().audioType, AudioType::podcast);
    EXPECT_EQ(sources->calls.last().kind, u"podcast"_s);
}

// The field fills the input's box in both looks, also after the theme changed under the page
// (a new player colour or the dark mode), and the chosen source's fill keeps inside the
// field's rounded end. TAVELUNE_SCREENSHOT_DIR, when set, gets a picture of each.
TEST_F(SearchPageTest, TheFieldStaysWholeAndTheChosenSourceKeepsInsideItsRoundedEnd) {
    ThemeController controller;
    // Declared after the controller, so it is destroyed first and the registration ends while the
    // controller still exists.
    Registered<ThemeController> registration(controller);
    controller.install(qApp);
    manager().setAudioType(AudioType::podcast);
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop look" : "seed-colour look");
        set(PreferenceKeys::useVerdelTheme, desktop);
        ThemeInputs inputs;
        inputs.useVerdelTheme = desktop;
        inputs.themeIndex = 1;
        controller.setInputs(inputs);
        openPage();
        // The index goes from 1 to 2 while the page is open, so the checks below see a page that
        // was restyled, not one built in its final theme.
        inputs.themeIndex = 2;
        controller.setInputs(inputs);
        settle();

        SearchPageInput* input = page->input();
        SearchInput* field = input->textField();
        ASSERT_TRUE(field);
        // The field's corner is mapped into the input's coordinates, as the two rectangles can
        // only be compared in one system.
        const QRect box(field->mapTo(input, QPoint()), field->size());
        EXPECT_EQ(box, input->rect());
        auto* switcher = input->findChild<AudioTypeFilterSwitcher*>();
        ASSERT_TRUE(switcher);
        QToolButton* chosen = switcher->buttons()[2];
        ASSERT_TRUE(chosen->isChecked());

        const QImage shown = input->grab().toImage();
        // Half the height is the largest radius a rounded end can have, so a greater corner radius
        // is cut to it.
        const int radius = std::min(input->cornerRadius(), SearchPageInput::height / 2);
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(box), radius, radius);
        const QColor primary = BuildContextX::colorScheme().primary;
        const QRect fill(chosen->mapTo(input, QPoint()), chosen->size());
        EXPECT_TRUE(box.contains(fill)) << "the chosen source is larger than the field";
        int outside = 0;
        for (int y = fill.top(); y <= fill.bottom(); ++y) {
            for (int x = fill.left(); x <= fill.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                // The three channel differences are summed: 10 + 10 + 9 = 29 still counts as the
                // fill, 10 + 10 + 10 = 30 does not. Edge pixels blended with another colour mostly
                // drop out.
                const bool filled = std::abs(c.red() - primary.red()) +
                                        std::abs(c.green() - primary.green()) +
                                        std::abs(c.blue() - primary.blue()) <
                                    30;
                // The half added to each coordinate tests the pixel's centre rather than its top
                // left corner.
                if (filled && !rounded.contains(QPointF(x + 0.5, y + 0.5))) ++outside;
            }
        }
        EXPECT_EQ(outside, 0) << "pixels of the chosen source outside the field";
        const QString out = qEnvironmentVariable("TAVELUNE_SCREENSHOT_DIR");
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            shown.save(u"%1/search-field-%2.png"_s.arg(out, desktop ? u"desktop"_s : u"seed"_s));
        }
        // The old page must be gone before the next round sets another theme, so that each look
        // starts with a new page.
        page.reset();
        settle();
    }
}

TEST_F(SearchPageTest, CloseButtonPops) {
    auto& routing = scope->read(routingManagerProvider);
    routing.push(PageIds::search);
    // The page under test is opened outside the router, so these two routes are what the button
    // has to pop.
    routing.push(u"detail"_s, [] { return new QLabel(u"detail"_s); });
    settle();
    openPage();
    EXPECT_EQ(routing.currentRouteName(), u"detail"_s);
    auto* close = page->findChild<QToolButton*>(u"searchPageCloseButton"_s);
    ASSERT_TRUE(close);
    close->click();  // goes back, as the router's back does
    settle();
    EXPECT_EQ(routing.currentRouteName(), PageIds::search);
}

}  // namespace
