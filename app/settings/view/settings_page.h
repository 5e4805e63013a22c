#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>

class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;
class StateScope;

// The settings page ("settings"): a header with the search button over one scrolling list
// of the settings sections in their fixed order. When it is first shown it scrolls to the
// section of the settings scroll index.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // Theme, podcasts, library, radio, online services, device resources, reset, lyrics,
    // about: the index of each is its place here.
    static constexpr int sectionCount = 9;
    static constexpr int themeIndex = 0;
    static constexpr int podcastIndex = 1;
    static constexpr int localAudioIndex = 2;
    static constexpr int radioIndex = 3;
    static constexpr int exposeOnlineIndex = 4;
    static constexpr int resourceIndex = 5;
    // The reset section comes with the backup and wipe.
    static constexpr int resetIndex = 6;
    static constexpr int lyricsIndex = 7;
    static constexpr int aboutIndex = 8;
    // The list's content stays 900 wide and centred in wider windows.
    static constexpr int maxContentWidth = 900;

    explicit SettingsPage(StateScope& scope, QWidget* parent = nullptr);

    // The section at `index`, or none while that section is not part of the page.
    QWidget* section(int index) const;
    QScrollArea* scrollArea() const { return scroll_; }
    int sidePadding() const { return sidePadding_; }
    static int sidePaddingFor(int windowWidth);

    // Puts the top of the section at `index` at the top of the view.
    void scrollToSection(int index, bool animated = true);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* createSection(int index) const;
    void updateSidePadding();

    StateScope& scope_;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    QVector<QPointer<QWidget>> sections_;
    QPointer<QPropertyAnimation> scrolling_;
    int sidePadding_ = 0;
    bool firstShown_ = false;
};
