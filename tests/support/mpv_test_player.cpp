/*
 * Drives a libmpv handle for tests and turns its events into lists that the waiting methods
 * consume. Control starts on a libmpv thread in wakeup(), which posts drain() to the thread this
 * object lives in; drain() empties mpv's queue into events_ and endFiles_. The wait methods
 * compare those lists with their own counters, so an event drained before the wait began still
 * counts. The queued call needs a running event loop.
 */
#include "support/mpv_test_player.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <clocale>
#include <stdexcept>
#include <string>

MpvTestPlayer::MpvTestPlayer() : MpvTestPlayer(Options{}) {}

MpvTestPlayer::MpvTestPlayer(const Options& options) {
    // libmpv refuses to start under a non-C numeric locale, and QApplication sets the
    // user's one.
    std::setlocale(LC_NUMERIC, "C");
    handle_ = mpv_create();
    if (!handle_) throw std::runtime_error("mpv_create failed");

    QList<std::pair<QByteArray, QByteArray>> settings{
        {"ao", "null"},      {"vo", "null"},     {"config", "no"},         {"load-scripts", "no"},
        {"ytdl", "no"},      {"terminal", "no"}, {"audio-display", "no"},  {"cover-art-auto", "no"},
        {"keep-open", "no"}, {"idle", "yes"},    {"network-timeout", "10"}};
    if (options.untimed) settings.emplaceBack("ao-null-untimed", "yes");
    // Extras go last, so one that names a default above is applied after it and wins.
    settings += options.extra;
    for (const auto& [name, value] : settings) {
        const int status = mpv_set_option_string(handle_, name.constData(), value.constData());
        if (status < 0) {
            // The destructor doesn't run when this constructor throws, so the handle is released
            // here.
            mpv_terminate_destroy(handle_);
            throw std::runtime_error("mpv option " + name.toStdString() + "=" +
                                     value.toStdString() + ": " + mpv_error_string(status));
        }
    }
    if (const int status = mpv_initialize(handle_); status < 0) {
        mpv_terminate_destroy(handle_);
        throw std::runtime_error(std::string("mpv_initialize: ") + mpv_error_string(status));
    }
    mpv_set_wakeup_callback(handle_, &MpvTestPlayer::wakeup, this);
}

MpvTestPlayer::~MpvTestPlayer() {
    // After this returns libmpv calls no more wake-ups; a drain already queued dies with
    // this object.
    mpv_set_wakeup_callback(handle_, nullptr, nullptr);
    mpv_terminate_destroy(handle_);
}

void MpvTestPlayer::wakeup(void* self) {
    // On a libmpv thread: no mpv calls here, only a hop to the UI thread.
    auto* player = static_cast<MpvTestPlayer*>(self);
    // exchange returns the old value: of three wake-ups before a drain, the first sees false and
    // posts, the other two see true and post nothing.
    if (!player->drainQueued_.exchange(true)) {
        QMetaObject::invokeMethod(
            player, [player] { player->drain(); }, Qt::QueuedConnection);
    }
}

void MpvTestPlayer::drain() {
    // Cleared before the queue is read, so a wake-up during the loop posts another drain. Clearing
    // it afterwards could lose an event that arrived just after the last read.
    drainQueued_ = false;
    if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
        drainedOnUiThread_ = false;
    }
    for (;;) {
        mpv_event* event = mpv_wait_event(handle_, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        events_.append(event->event_id);
        if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            // Copied field by field because mpv's event data is valid only until the next
            // mpv_wait_event.
            endFiles_.append({int(end->reason), end->error, end->playlist_entry_id});
        }
    }
}

void MpvTestPlayer::load(const QString& pathOrUrl) {
    const QByteArray location = pathOrUrl.toUtf8();
    const char* command[] = {"loadfile", location.constData(), "replace", nullptr};
    // Success means only that the command was accepted; a file that cannot be opened shows up
    // later as an END_FILE with an error.
    if (const int status = mpv_command(handle_, command); status < 0) {
        throw std::runtime_error(std::string("loadfile: ") + mpv_error_string(status));
    }
}

void MpvTestPlayer::stop() {
    const char* command[] = {"stop", nullptr};
    mpv_command(handle_, command);
}

void MpvTestPlayer::setProperty(const char* name, const QByteArray& value) {
    if (const int status = mpv_set_property_string(handle_, name, value.constData()); status < 0) {
        throw std::runtime_error(std::string("set ") + name + ": " + mpv_error_string(status));
    }
}

std::optional<MpvEndFile> MpvTestPlayer::waitForEndFile(std::chrono::milliseconds timeout) {
    if (!waitUntil([this] { return endFiles_.size() > endFilesTaken_; }, timeout)) {
        return std::nullopt;
    }
    // With two ends drained and none taken, successive calls return entries 0 and 1. A time-out
    // leaves the counter alone.
    return endFiles_[endFilesTaken_++];
}

bool MpvTestPlayer::waitForFileLoaded(std::chrono::milliseconds timeout) {
    // The increment runs only after a successful wait and is then at least 1, so the result is
    // true. The next call needs one more FILE_LOADED.
    return waitUntil([this] { return events_.count(MPV_EVENT_FILE_LOADED) > fileLoadedTaken_; },
                     timeout) &&
           ++fileLoadedTaken_ > 0;
}

std::optional<double> MpvTestPlayer::doubleProperty(const char* name) const {
    double value = 0;
    if (mpv_get_property(handle_, name, MPV_FORMAT_DOUBLE, &value) < 0) return std::nullopt;
    return value;
}

std::optional<QString> MpvTestPlayer::stringProperty(const char* name) const {
    char* text = mpv_get_property_string(handle_, name);
    if (!text) return std::nullopt;
    // fromUtf8 makes a copy, so mpv's buffer can be freed before returning.
    const QString value = QString::fromUtf8(text);
    mpv_free(text);
    return value;
}
