/*
 * Copies a raw libmpv event into a plain value that owns its strings and tracks, since libmpv
 * reuses the event's memory at the next wait call. The event id decides which part of the payload
 * is read, and small helpers unpack node maps, track arrays and end reasons. A payload that is
 * absent or has an unexpected format leaves the matching fields at their defaults, so the receiver
 * has to test the optional and variant fields before using them.
 */
#include "player/engine/mpv_event.h"

#include "player/engine/mpv_properties.h"

#include "player/engine/mpv_library.h"

#include <mpv/client.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Checks the format first because a command reply without a result is no map. The pointer returned
// leads into the node's own memory, so it lives only as long as the raw event; null means no such
// key.
const mpv_node* findKey(const mpv_node& map, const char* key) {
    if (map.format != MPV_FORMAT_NODE_MAP || !map.u.list) return nullptr;
    for (int i = 0; i < map.u.list->num; ++i) {
        if (std::strcmp(map.u.list->keys[i], key) == 0) return &map.u.list->values[i];
    }
    return nullptr;
}

// Anything but an array gives an empty list. Each array entry gives one track, even when some of
// its keys are missing or have another format.
QList<EngineTrack> readTracks(const mpv_node& node) {
    QList<EngineTrack> tracks;
    if (node.format != MPV_FORMAT_NODE_ARRAY || !node.u.list) return tracks;
    for (int i = 0; i < node.u.list->num; ++i) {
        const mpv_node& entry = node.u.list->values[i];
        EngineTrack track;
        if (auto* type = findKey(entry, MpvProperties::trackType);
            type && type->format == MPV_FORMAT_STRING) {
            track.type = QString::fromUtf8(type->u.string);
        }
        // The rate is accepted as a double or a whole number, so an integer 25 becomes 25.0; with
        // any other format fps stays absent.
        if (auto* fps = findKey(entry, MpvProperties::trackDemuxFps)) {
            if (fps->format == MPV_FORMAT_DOUBLE) track.fps = fps->u.double_;
            if (fps->format == MPV_FORMAT_INT64) track.fps = double(fps->u.int64);
        }
        if (auto* art = findKey(entry, MpvProperties::trackAlbumArt);
            art && art->format == MPV_FORMAT_FLAG) {
            track.albumArt = art->u.flag != 0;
        }
        tracks.append(track);
    }
    return tracks;
}

// There is no default label: a reason outside the five cases leaves the switch and becomes
// unknown.
MpvEvent::EndReason toEndReason(mpv_end_file_reason reason) {
    switch (reason) {
        case MPV_END_FILE_REASON_EOF:
            return MpvEvent::EndReason::eof;
        case MPV_END_FILE_REASON_STOP:
            return MpvEvent::EndReason::stop;
        case MPV_END_FILE_REASON_QUIT:
            return MpvEvent::EndReason::quit;
        case MPV_END_FILE_REASON_ERROR:
            return MpvEvent::EndReason::error;
        case MPV_END_FILE_REASON_REDIRECT:
            return MpvEvent::EndReason::redirect;
    }
    return MpvEvent::EndReason::unknown;
}

}  // namespace

// Goes through MpvLibrary::get(), so it can load the library, or throw when that fails.
QString MpvEvent::errorText(int error) {
    return QString::fromUtf8(MpvLibrary::get().errorString(error));
}

MpvEvent MpvEvent::from(const mpv_event& raw) {
    MpvEvent event;
    // The number given when the property was observed or the command sent; the engine uses it to
    // match the event to its cause.
    event.replyUserdata = raw.reply_userdata;
    event.error = raw.error;
    switch (raw.event_id) {
        case MPV_EVENT_NONE:
            event.kind = Kind::none;
            break;
        case MPV_EVENT_PROPERTY_CHANGE: {
            event.kind = Kind::propertyChange;
            auto* change = static_cast<const mpv_event_property*>(raw.data);
            if (!change) break;
            event.property = QString::fromUtf8(change->name);
            if (!change->data) break;  // the property has no value now (nothing loaded)
            // The format tells what data points to. A libmpv flag is an int and is turned into a
            // bool here, so that the variant holds the type the engine asks for. A format not
            // listed leaves the value empty, just like a property without one.
            switch (change->format) {
                case MPV_FORMAT_FLAG:
                    event.value = *static_cast<int*>(change->data) != 0;
                    break;
                case MPV_FORMAT_DOUBLE:
                    event.value = *static_cast<double*>(change->data);
                    break;
                case MPV_FORMAT_STRING:
                    event.value = QString::fromUtf8(*static_cast<char**>(change->data));
                    break;
                case MPV_FORMAT_NODE:
                    event.value = readTracks(*static_cast<mpv_node*>(change->data));
                    break;
                default:
                    break;
            }
            break;
        }
        case MPV_EVENT_START_FILE: {
            event.kind = Kind::startFile;
            if (auto* start = static_cast<const mpv_event_start_file*>(raw.data)) {
                event.playlistEntryId = start->playlist_entry_id;
            }
            break;
        }
        case MPV_EVENT_FILE_LOADED:
            event.kind = Kind::fileLoaded;
            break;
        case MPV_EVENT_END_FILE: {
            event.kind = Kind::endFile;
            if (auto* end = static_cast<const mpv_event_end_file*>(raw.data)) {
                event.endReason = toEndReason(end->reason);
                event.playlistEntryId = end->playlist_entry_id;
                // The cause of a failed load is in the end-file data, not in the event's general
                // error field, so it replaces the copy made above; other endings keep that copy.
                if (end->reason == MPV_END_FILE_REASON_ERROR) event.error = end->error;
            }
            break;
        }
        case MPV_EVENT_COMMAND_REPLY: {
            event.kind = Kind::commandReply;
            if (auto* reply = static_cast<const mpv_event_command*>(raw.data)) {
                // The reply to loadfile holds a map with the new entry's id. Replies without that
                // key leave the id absent.
                if (auto* id = findKey(reply->result, MpvProperties::playlistEntryId);
                    id && id->format == MPV_FORMAT_INT64) {
                    event.playlistEntryId = id->u.int64;
                }
            }
            break;
        }
        case MPV_EVENT_SET_PROPERTY_REPLY:
            event.kind = Kind::setPropertyReply;
            break;
        case MPV_EVENT_LOG_MESSAGE: {
            event.kind = Kind::logMessage;
            if (auto* log = static_cast<const mpv_event_log_message*>(raw.data)) {
                event.logLevel = QString::fromUtf8(log->level);
                event.logPrefix = QString::fromUtf8(log->prefix);
                // libmpv ends its log texts with a line break, which trimming removes.
                event.logText = QString::fromUtf8(log->text).trimmed();
            }
            break;
        }
        case MPV_EVENT_SHUTDOWN:
            event.kind = Kind::shutdown;
            break;
        default:
            event.kind = Kind::other;
            break;
    }
    return event;
}
