#pragma once

#include "player/engine/engine_track.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

struct mpv_event;

// A libmpv event turned into plain C++ data, read in one place (MpvEvent::from) so
// that nothing else touches libmpv's structs.
struct MpvEvent {
    enum class Kind {
        none,
        propertyChange,
        startFile,
        fileLoaded,
        endFile,
        commandReply,
        setPropertyReply,
        logMessage,
        shutdown,
        other,
    };
    // libmpv's reasons why a file stopped.
    enum class EndReason { eof, stop, quit, error, redirect, unknown };

    Kind kind = Kind::none;
    std::uint64_t replyUserdata = 0;
    int error = 0;  // libmpv error code of a reply or a failed load; 0 for success

    // propertyChange: which property, and its value when it has one.
    QString property;
    std::variant<std::monostate, bool, double, QString, QList<EngineTrack>> value;

    // startFile, endFile, commandReply of loadfile.
    std::optional<std::int64_t> playlistEntryId;
    EndReason endReason = EndReason::unknown;

    // logMessage.
    QString logLevel;
    QString logPrefix;
    QString logText;

    static MpvEvent from(const mpv_event& raw);
    static QString errorText(int error);
};
