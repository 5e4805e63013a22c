#pragma once

#include <QWidget>

class QLayout;
class StateScope;

// The filter of podcast searches: the language picker when the Podcast Index directory is
// used, else the country picker, each with its starred entries first. A choice closes the
// dialog holding it and searches: a new country clears the old results first, a new language
// keeps them in sight while searching.
class LocationFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 250;
    static constexpr int height = 34;

    explicit LocationFilter(StateScope& scope, int width = defaultWidth, QWidget* parent = nullptr);

    bool isLanguagePicker() const { return languagePicker_; }
    QWidget* picker() const { return picker_; }

    static void chooseCountry(StateScope& scope, QWidget* context, int country);
    static void chooseLanguage(StateScope& scope, QWidget* context, const QString& code);

private:
    bool languagePicker_ = false;
    QWidget* picker_ = nullptr;
};
