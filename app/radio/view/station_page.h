#pragma once

#include "common/data/audio.h"
#include "platform/state/watch.h"
#include "radio/manager/station_manager.h"

#include <QString>
#include <QWidget>

class HeaderBar;
class QLabel;
class QVBoxLayout;
class StateScope;

// One station by uuid: while it is looked up a progress ring, then its picture, name, bit
// rate, codec and tags with the star, play and copy buttons over the titles it announced;
// the error page with its retry countdown, or a message for a station the directory does
// not know.
class StationPage : public QWidget {
    Q_OBJECT
public:
    enum class Body { loading, error, notFound, station };
    static constexpr int headerImageSize = 200;
    static constexpr int tagBarWidth = 400;

    StationPage(StateScope& scope, QString uuid, QWidget* parent = nullptr);

    const QString& uuid() const { return uuid_; }
    Body body() const { return bodyKind_; }
    QWidget* bodyWidget() const { return body_; }
    HeaderBar* headerBar() const { return header_; }
    QString titleText() const;

    // The station's title, else its uuid, else `fallBack`.
    static QString stationTitle(const std::optional<Audio>& station, const QString& fallBack);
    // "Station · 128 kbps · MP3": the codec only when there is one.
    static QString subTitleLine(const Audio& station);
    // The bit rate and codec, after "Station · ".
    static QString subTitle(const Audio& station);
    // The search button's action: always a fresh radio name search.
    static void openSearch(StateScope& scope);

private:
    void rebuild();
    QWidget* stationBody(const Audio& station);

    StateScope& scope_;
    QString uuid_;
    Watch<StationManager> station_;
    HeaderBar* header_ = nullptr;
    QLabel* title_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    Body bodyKind_ = Body::loading;
};
