#pragma once

#include "common/data/audio.h"
#include "platform/state/subscription.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class StateScope;

class Progress;

// The remote picture of the current audio: the cover art of the title a station announces
// when one is found, else the audio's image, else its album art; the placeholder without any.
// A loaded picture gives the player its colour.
class PlayerRemoteSourceImage : public QWidget {
    Q_OBJECT
public:
    using ViewFactory = std::function<QWidget*()>;
    PlayerRemoteSourceImage(StateScope& scope, int height, int width, ViewFactory placeholder,
                            ViewFactory fallBack, QWidget* parent = nullptr);
    ~PlayerRemoteSourceImage() override;

    // The address drawn now, or empty.
    const QString& url() const { return url_; }
    bool artLoading() const { return artLoading_; }
    QWidget* picture() const { return picture_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void lookUpArt(const QString& streamTitle);
    void show(const QString& url);

    StateScope& scope_;
    int height_, width_;
    ViewFactory placeholder_, fallBack_;
    std::optional<Audio> audio_;
    QString streamTitle_;
    std::optional<QString> artUrl_;
    QString artFor_;
    QString artLoadingFor_;
    bool artLoading_ = false;
    QString url_;
    bool shown_ = false;
    QPointer<QWidget> picture_;
    Progress* progress_;
    Subscription audioWatch_;
};
