/*
 * Stands in for the search port and turns the setter calls and searches made on it into one list
 * of strings, so a test can compare both values and order. Nothing is searched; a test clears the
 * public list between steps.
 */
#pragma once

#include "support/recording_search_port_base.h"

#include <QStringList>

// Records the setters and searches a page calls, in order.
class RecordingSearchPort : public RecordingSearchPortBase {
public:
    QStringList calls;
    // Follows setAudioType(), so a caller that sets the type and reads it back gets a consistent
    // answer.
    AudioType type = AudioType::local;

    AudioType audioType() const override { return type; }
    // Answers at once with no result and leaves no entry in `calls`.
    QCoro::Task<std::optional<QList<Audio>>> radioNameSearch(QString) override {
        co_return std::nullopt;
    }

protected:
    void setAudioType(AudioType audioType) override {
        type = audioType;
        calls << QStringLiteral("audioType:%1").arg(int(audioType));
    }
    void setSearchType(SearchType searchType) override {
        calls << QStringLiteral("searchType:%1").arg(int(searchType));
    }
    void setSearchQuery(const std::optional<QString>& query) override {
        calls << QStringLiteral("query:") + query.value_or(QStringLiteral("<none>"));
    }
    void setTag(const std::optional<RadioTagRecord>& tag) override {
        calls << (tag ? QStringLiteral("tag:%1/%2").arg(tag->name).arg(tag->stationCount)
                      : QStringLiteral("tag:<none>"));
    }
    void setPodcastGenre(PodcastGenre genre) override {
        calls << QStringLiteral("genre:") + PodcastGenreX::name(genre);
    }
    void setLanguage(const std::optional<SimpleLanguage>&) override {
        calls << QStringLiteral("language");
    }
    void setCountry(std::optional<DirectoryCountry>) override {
        calls << QStringLiteral("country");
    }
    void searched(SearchChange::Run) override { calls << QStringLiteral("search"); }
};
