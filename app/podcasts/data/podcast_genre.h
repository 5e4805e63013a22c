#pragma once

#include <QList>
#include <QString>

class AppLocalizations;

// The directories' podcast genres, in a fixed order: the order decides which genre a
// directory's category name maps to.
enum class PodcastGenre {
    all,
    arts, business, comedy, education, fiction, government, healthAndFitness, history,
    kidsAndFamily, leisure, music, news, religionAndSpirituality, science, societyAndCulture,
    sports, tvAndFilm, technology, trueCrime,
    afterShows, alternative, animals, animation,
    astronomy, automotive, aviation, baseball, basketball, beauty, books, buddhism, careers,
    chemistry, christianity, climate, commentary, courses, crafts, cricket, cryptocurrency,
    culture, daily, design, documentary, drama, earth, entertainment, entrepreneurship, family,
    fantasy, fashion, film, fitness, food, football, games, garden, golf, health, hinduism,
    hobbies, hockey, home, howTo, improv, interviews, investing, islam, journals, judaism, kids,
    language, learning, life, management, manga, marketing, mathematics, medicine, mental,
    natural, nature, nonProfit, nutrition, parenting, performing, personal, pets, philosophy,
    physics, places, politics, relationships, religion, reviews, rolePlaying, rugby, running,
    selfImprovement, sexuality, soccer, social, society, spirituality, standUp, stories,
    swimming, tV, tabletop, tennis, travel, videoGames, visual, volleyball, weather, wilderness,
    wrestling,
};

class PodcastGenreX {
public:
    static constexpr int count = 118;

    static const QList<PodcastGenre>& values();
    // "healthAndFitness", "tV".
    static QString name(PodcastGenre genre);
    // What a charts request sends: "Health & Fitness", "Videogames", "Tv".
    static QString id(PodcastGenre genre);
    // A directory's category name as a genre: the text's letters and digits, lower-cased,
    // against each genre's id reduced alike, then against its name; `all` when neither
    // matches. "Self-Improvement" is selfImprovement, "After-Shows" afterShows.
    static PodcastGenre fromString(const QString& text);
    static QString localize(const AppLocalizations& l10n, PodcastGenre genre);
};
