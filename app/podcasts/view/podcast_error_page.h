#pragma once

#include <QString>
#include <QWidget>

#include <exception>

class ErrorRetryBody;
class PodcastPageHeader;
class StateScope;

// A podcast page whose episodes failed to load: a plain bar, the header titled "Oops,
// something went wrong!" with image fall-backs, and the error with a retry that counts down
// by itself (5 s more each time, at most 60 s) and loads the feed again.
class PodcastErrorPage : public QWidget {
    Q_OBJECT
public:
    PodcastErrorPage(StateScope& scope, std::exception_ptr error, QString stackTrace,
                     const QString& feedUrl, QWidget* parent = nullptr);
    PodcastPageHeader* header() const { return header_; }
    ErrorRetryBody* retryBody() const { return body_; }

private:
    PodcastPageHeader* header_;
    ErrorRetryBody* body_;
};
