#pragma once

#include <QFrame>

class CustomPlaylistsSection;
class StateScope;

// The library's "Create new playlist" dialog: a title bar with a close button over the
// playlist section of the custom content page, in its dialog form and a 450 by 450 box.
class CreatePlaylistDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int contentWidth = 450;
    static constexpr int contentHeight = 450;

    explicit CreatePlaylistDialog(StateScope& scope, QWidget* parent = nullptr);

    // Opens the dialog over the window of `context`; a click outside closes it.
    static CreatePlaylistDialog* open(StateScope& scope, QWidget* context);

    // The 450 by 450 box that holds the section.
    QWidget* content() const { return content_; }
    CustomPlaylistsSection* section() const { return section_; }

private:
    QWidget* content_;
    CustomPlaylistsSection* section_;
};
