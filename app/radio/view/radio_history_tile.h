#pragma once

#include "radio/view/radio_history_tile_option.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <optional>

class QPainter;
class QPoint;
class QWidget;
class RadioHistoryTileImage;
class StateScope;
class TileImageLoader;

// One heard title of a history list, painted by the list. `regular`: the cover art, the
// title, the station name (which may open the station) and a menu; `simple`: the title
// between ">" and "<" when it plays now, over the station name. Tapping the title copies it.
class RadioHistoryTile {
public:
    enum class Variant { regular, simple };
    enum class Part { none, image, title, subTitle, menu };

    static constexpr int horizontalPadding = 20;
    static constexpr int maxTitleLines = 10;
    static constexpr int menuEntryHeight = 48;

    struct Content {
        QString title;
        // The station name of the history entry; none when the history holds no entry.
        std::optional<QString> stationName;
        bool selected = false;
        bool navigate = false;
        Variant variant = Variant::regular;
        // The list's direction: a right-to-left tile is the mirror image.
        Qt::LayoutDirection direction = Qt::LeftToRight;
    };

    // The text under the title: the station name, else "Station".
    static QString subTitleText(const Content& content);
    static QString titleText(const Content& content);

    static QFont titleFont();
    static QFont subTitleFont();
    static int heightFor(const Content& content, int width);
    static QRect imageRect(const QRect& tile, const Content& content);
    static QRect titleRect(const QRect& tile, const Content& content);
    static QRect subTitleRect(const QRect& tile, const Content& content);
    static QRect menuRect(const QRect& tile, const Content& content);
    static Part partAt(const QRect& tile, const Content& content, const QPoint& point);

    static void paint(QPainter& painter, const QRect& tile, const Content& content, bool hovered,
                      const RadioHistoryTileImage* image, TileImageLoader* images, qreal dpr);

    // The actions of the tile, shown over `context`.
    static void copyTitle(const QString& title, QWidget* context);
    // Looks the station up by name and opens the first one found that has a uuid.
    static void openStationNamed(StateScope& scope, const QString& stationName, QWidget* context);
    static void showMetadata(StateScope& scope, const QString& title, QWidget* context);
    static void ignoreTitle(StateScope& scope, const QString& title);
    static void choose(StateScope& scope, RadioHistoryTileOption option, const QString& title,
                       QWidget* context);
    // The menu of the trailing button; it deletes itself when closed.
    static QWidget* openMenu(StateScope& scope, const QString& title, const QRect& globalAnchor,
                             QWidget* context);
};
