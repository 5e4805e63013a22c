#pragma once

#include "common/view/palette_change_hook.h"

#include <QIcon>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// Where an entry sits in its group: it decides the rounded corners and the gap below, so
// that a group reads as one block.
enum class ListTilePosition { first, middle, last, single };

// One entry of a settings group: a leading icon, a title with a description under it and a
// trailing control, on the theme's card colour.
class SettingsListTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int radius = 12;

    SettingsListTile(ListTilePosition position, const QIcon& icon = {}, const QString& title = {},
                     const QString& description = {}, QWidget* trailing = nullptr,
                     QWidget* parent = nullptr);

    ListTilePosition position() const { return position_; }
    // Entries that come and go with a switch move their neighbours' corners.
    void setPosition(ListTilePosition position);
    QString title() const;
    void setTitle(const QString& title);
    // A row of widgets before the title text (a brand icon).
    void setTitleLeading(QWidget* leading);
    // Replaces the title and description by a widget of its own (previews, a form).
    void setBody(QWidget* body);
    QString description() const;
    void setDescription(const QString& description);
    // Wraps the description within that width.
    void setDescriptionMaxWidth(int width);
    QWidget* trailing() const { return trailing_; }

    // The space left under the entry: 2 between entries of a group, none after the last.
    static int gapBelow(ListTilePosition position);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyLook();

    ListTilePosition position_;
    QIcon icon_;
    QLabel* leading_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QVBoxLayout* texts_ = nullptr;
    QHBoxLayout* titleRow_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* description_ = nullptr;
    QWidget* trailing_ = nullptr;
    PaletteChangeHook paletteHook_{this, [this] { applyLook(); }};
};
