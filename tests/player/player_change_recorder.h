/*
 * Listens to the `changed` and `message` signals of its sources and keeps what arrives as lists of
 * texts, in order of arrival. The constructor connects one source; recordChanges() adds the
 * changes of others to the same list, so the order across sources can be compared too. describe()
 * picks the text by the type held in the change, and clear() empties the lists but leaves the
 * connections, so a test can start a new stretch with it.
 */
#pragma once

#include "player/data/player_change.h"
#include "player/data/player_message.h"

#include <QObject>
#include <QStringList>

// Records every change and message of the player (PlayerService or one of its parts) as
// short texts, so tests can compare exact sequences: "Audio(a)", "Queue(q:a,b)",
// "Position(1)", "NextAudio", ...
class PlayerChangeRecorder {
public:
    // Fits any QObject class that has both signals; recordChanges() alone needs just `changed`.
    template <typename Source>
    explicit PlayerChangeRecorder(Source& source) {
        recordChanges(source);
        QObject::connect(&source, &Source::message, &context_, [this](const PlayerMessage& m) {
            messages << (m.isError() ? QStringLiteral("error:") : QStringLiteral("text:")) + m.text;
            rawMessages << m;
        });
    }

    // Records the changes of `source` as well, in one sequence with the others (its messages
    // come through the service).
    template <typename Source>
    void recordChanges(Source& source) {
        QObject::connect(&source, &Source::changed, &context_,
                         [this](const PlayerChange& c) { events << describe(c); });
    }

    QStringList events;
    QStringList messages;
    // The same messages as they came, with their failures.
    QList<PlayerMessage> rawMessages;

    void clear() {
        events.clear();
        messages.clear();
        rawMessages.clear();
    }
    // Only the events whose text starts with one of `prefixes`.
    QStringList only(const QStringList& prefixes) const {
        // Keeps the order of arrival. Only the start of a text counts, so "Position" does not pick
        // up "LastPositions(2)".
        QStringList out;
        for (const auto& e : events) {
            for (const auto& p : prefixes) {
                if (e.startsWith(p)) {
                    out << e;
                    // An event that fits several prefixes is listed once.
                    break;
                }
            }
        }
        return out;
    }

    static QString name(const std::optional<Audio>& audio) {
        // "null" stands for no audio, "?" for an audio without a title, so the two stay apart in a
        // comparison.
        if (!audio) return QStringLiteral("null");
        return audio->title().value_or(QStringLiteral("?"));
    }
    static QString describe(const PlayerChange& change) {
        // Microseconds become seconds in the shortest form: 1'500'000 gives "1.5" and 1'000'000
        // gives "1".
        auto seconds = [](const std::optional<Duration>& d) {
            return d ? QString::number(double(d->count()) / 1e6) : QStringLiteral("null");
        };
        auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
        // The branches are chosen at compile time by the change's type. A type without a branch
        // compiles as well and gives an empty text, so a new kind of change needs its own line
        // here.
        return std::visit(
            [&](const auto& c) -> QString {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, AudioChange>)
                    return QStringLiteral("Audio(%1)").arg(name(c.value));
                if constexpr (std::is_same_v<T, QueueChange>) {
                    QStringList names;
                    for (const auto& a : c.value.audios()) names << name(a);
                    // Both values go in with one arg() call, so a "%2" inside a queue's name is
                    // not taken for a placeholder.
                    return QStringLiteral("Queue(%1:%2)").arg(c.value.name(), names.join(u','));
                }
                if constexpr (std::is_same_v<T, PositionChange>)
                    return QStringLiteral("Position(%1)").arg(seconds(c.value));
                if constexpr (std::is_same_v<T, DurationChange>)
                    return QStringLiteral("Duration(%1)").arg(seconds(c.value));
                if constexpr (std::is_same_v<T, BufferChange>)
                    return QStringLiteral("Buffer(%1)").arg(seconds(c.value));
                if constexpr (std::is_same_v<T, IsPlayingChange>)
                    return QStringLiteral("IsPlaying(%1)").arg(flag(c.value));
                if constexpr (std::is_same_v<T, IsVideoChange>)
                    return QStringLiteral("IsVideo(%1)").arg(flag(c.value));
                if constexpr (std::is_same_v<T, ShuffleChange>)
                    return QStringLiteral("Shuffle(%1)").arg(flag(c.value));
                if constexpr (std::is_same_v<T, RateChange>)
                    return QStringLiteral("Rate(%1)").arg(c.value);
                if constexpr (std::is_same_v<T, VolumeChange>)
                    return QStringLiteral("Volume(%1)").arg(c.value);
                if constexpr (std::is_same_v<T, PlaylistModeChange>) {
                    // The mode's number is the index, so the names must follow the order of the
                    // enum and cover its values; a further mode without a name would read past the
                    // array.
                    const char* names[] = {"none", "single", "loop"};
                    return QStringLiteral("PlaylistMode(%1)")
                        .arg(QString::fromLatin1(names[int(c.value)]));
                }
                if constexpr (std::is_same_v<T, ColorChange>) {
                    return QStringLiteral("Color(%1)")
                        .arg(c.value ? c.value->name() : QStringLiteral("null"));
                }
                // Only the number of entries is shown, so two changes with equally many positions
                // look the same.
                if constexpr (std::is_same_v<T, LastPositionsChange>)
                    return QStringLiteral("LastPositions(%1)").arg(c.value.size());
                if constexpr (std::is_same_v<T, TimerChange>)
                    return QStringLiteral("Timer(%1)").arg(flag(c.value));
                if constexpr (std::is_same_v<T, NextAudioChange>)
                    return QStringLiteral("NextAudio");
                if constexpr (std::is_same_v<T, ResetChange>) return QStringLiteral("Reset");
                return QString();
            },
            change);
    }

private:
    // Receiver of the connections, which end when it is destroyed. As the last member it goes
    // first, so no lambda can write to lists that are already gone. Being a QObject it also makes
    // the recorder uncopyable, which keeps the captured `this` valid.
    QObject context_;
};
