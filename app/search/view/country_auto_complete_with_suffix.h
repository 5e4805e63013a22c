#pragma once

#include "common/view/pickers/country_auto_complete.h"

class StateScope;

// The country picker of a radio country search: starred countries first, the source switch at
// its end. A choice sets the country, keeps it as the last one and searches.
class CountryAutoCompleteWithSuffix : public CountryAutoComplete {
    Q_OBJECT
public:
    explicit CountryAutoCompleteWithSuffix(StateScope& scope, QWidget* parent = nullptr);

    static void choose(StateScope& scope, DirectoryCountry country);
};
