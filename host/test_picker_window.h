#pragma once

// Debug builds: with TAVELUNE_TEST_SHOW_PICKER=country, a window of its own with the
// country picker opens shortly after the main window, for screenshots of the picker while
// no page of the application hosts it. Release builds do nothing.
class TestPickerWindow {
public:
    static void showIfAsked();
};
