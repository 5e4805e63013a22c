#pragma once

#include "local_audio/manager/liked_audios_manager.h"
#include "platform/state/watch.h"

#include <QWidget>

class QVBoxLayout;

// The liked titles (page id "likedAudios"): progress while they load, an error with a retry
// countdown when that failed, else the shared page of local titles with the heart as its
// picture and a message in place of an empty list.
class LikedAudioPage : public QWidget {
    Q_OBJECT
public:
    enum class Body { loading, error, titles };

    explicit LikedAudioPage(StateScope& scope, QWidget* parent = nullptr);

    Body body() const { return body_; }
    QWidget* content() const { return content_; }

private:
    void rebuild();

    StateScope& scope_;
    Watch<LikedAudiosManager> liked_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    Body body_ = Body::loading;
};
