#pragma once

#include <QNetworkReply>
#include <QPointer>

// Lets a caller that gave up on a feed stop its transfer, so no late answer is read or
// parsed. UI thread only.
class FeedLoadCancel {
public:
    void cancel() {
        cancelled_ = true;
        if (reply_) reply_->abort();
    }
    bool isCancelled() const { return cancelled_; }
    void attach(QNetworkReply* reply) {
        reply_ = reply;
        if (cancelled_) reply->abort();
    }

private:
    QPointer<QNetworkReply> reply_;
    bool cancelled_ = false;
};
