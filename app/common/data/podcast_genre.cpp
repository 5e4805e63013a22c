/*
 * Turns podcast genres into names, ids and labels, and turns free text back into a genre. name()
 * reads a table by the enum's number, and id() and part of localize() derive their text from it.
 * fromString() goes the other way, comparing the text with every id and then every name in a
 * reduced form. The numbers tie these together: the enum must run from 0 without gaps in the order
 * of genreNames, and localize() chooses its source by number range, so moving a genre affects more
 * than its place in a list.
 */
#include "common/data/podcast_genre.h"

#include "l10n/app_localizations.h"
#include "l10n/podcast_genre_names.h"

using namespace Qt::StringLiterals;

namespace {

// Must follow the enum's order, as name() indexes it with the genre's number. An entry too many
// does not compile, but one too few does: it leaves a null pointer at the end and gives the genres
// after the gap the wrong name.
const char* const genreNames[PodcastGenreX::count] = {
    "all",
    "arts",
    "business",
    "comedy",
    "education",
    "fiction",
    "government",
    "healthAndFitness",
    "history",
    "kidsAndFamily",
    "leisure",
    "music",
    "news",
    "religionAndSpirituality",
    "science",
    "societyAndCulture",
    "sports",
    "tvAndFilm",
    "technology",
    "trueCrime",
    "afterShows",
    "alternative",
    "animals",
    "animation",
    "astronomy",
    "automotive",
    "aviation",
    "baseball",
    "basketball",
    "beauty",
    "books",
    "buddhism",
    "careers",
    "chemistry",
    "christianity",
    "climate",
    "commentary",
    "courses",
    "crafts",
    "cricket",
    "cryptocurrency",
    "culture",
    "daily",
    "design",
    "documentary",
    "drama",
    "earth",
    "entertainment",
    "entrepreneurship",
    "family",
    "fantasy",
    "fashion",
    "film",
    "fitness",
    "food",
    "football",
    "games",
    "garden",
    "golf",
    "health",
    "hinduism",
    "hobbies",
    "hockey",
    "home",
    "howTo",
    "improv",
    "interviews",
    "investing",
    "islam",
    "journals",
    "judaism",
    "kids",
    "language",
    "learning",
    "life",
    "management",
    "manga",
    "marketing",
    "mathematics",
    "medicine",
    "mental",
    "natural",
    "nature",
    "nonProfit",
    "nutrition",
    "parenting",
    "performing",
    "personal",
    "pets",
    "philosophy",
    "physics",
    "places",
    "politics",
    "relationships",
    "religion",
    "reviews",
    "rolePlaying",
    "rugby",
    "running",
    "selfImprovement",
    "sexuality",
    "soccer",
    "social",
    "society",
    "spirituality",
    "standUp",
    "stories",
    "swimming",
    "tV",
    "tabletop",
    "tennis",
    "travel",
    "videoGames",
    "visual",
    "volleyball",
    "weather",
    "wilderness",
    "wrestling",
};

// The number of astronomy, counted from all at 0; labels from here on come from PodcastGenreNames.
// Inserting a genre before astronomy means raising it.
constexpr int firstIndexOnly = 24;

// Lowers everything after the first letter, so camel case is lost: "afterShows" gives "Aftershows"
// and "tV" gives "Tv".
QString capitalized(const QString& text) {
    if (text.isEmpty()) return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// Keeps only letters and digits, in lower case, so that spacing, case and punctuation do not
// affect a match: "TV & Film" becomes "tvfilm", and "How-To" and "howTo" both become "howto".
QString reduced(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.isLetterOrNumber()) out.append(c.toLower());
    return out;
}

}  // namespace

const QList<PodcastGenre>& PodcastGenreX::values() {
    // The lambda runs once, at the first call, and later calls share its list.
    static const QList<PodcastGenre> all = [] {
        QList<PodcastGenre> list;
        for (int i = 0; i < count; ++i) list.append(PodcastGenre(i));
        return list;
    }();
    return all;
}

QString PodcastGenreX::name(PodcastGenre genre) {
    const int index = int(genre);
    // Checked before the array is read, so a number outside the table gives an empty string, which
    // id() passes on.
    if (index < 0 || index >= count) return {};
    return QString::fromLatin1(genreNames[index]);
}

QString PodcastGenreX::id(PodcastGenre genre) {
    // These six ids hold spaces or ampersands, which capitalized() cannot make from a camel-case
    // name.
    switch (genre) {
        case PodcastGenre::healthAndFitness:
            return u"Health & Fitness"_s;
        case PodcastGenre::kidsAndFamily:
            return u"Kids & Family"_s;
        case PodcastGenre::religionAndSpirituality:
            return u"Religion & Spirituality"_s;
        case PodcastGenre::societyAndCulture:
            return u"Society & Culture"_s;
        case PodcastGenre::tvAndFilm:
            return u"TV & Film"_s;
        case PodcastGenre::trueCrime:
            return u"True Crime"_s;
        default:
            return capitalized(name(genre));
    }
}

PodcastGenre PodcastGenreX::fromString(const QString& text) {
    const QString wanted = reduced(text);
    // Text without a letter or digit, such as "&", counts as no genre given.
    if (wanted.isEmpty()) return PodcastGenre::all;
    // The id first: "TV & Film" is tvAndFilm, while "TV" alone is tV by its id "Tv".
    for (const PodcastGenre g : values())
        if (reduced(id(g)) == wanted) return g;
    // Catches a spelled-out "and": "Health and Fitness" reduces to "healthandfitness", which
    // misses the id's "healthfitness" but matches the name.
    for (const PodcastGenre g : values())
        if (reduced(name(g)) == wanted) return g;
    // Unknown text gives all too, so a caller cannot tell it from a real "All".
    return PodcastGenre::all;
}

QString PodcastGenreX::localize(const AppLocalizations& l10n, PodcastGenre genre) {
    const int index = int(genre);
    // Astronomy, 24, asks for entry 0 and automotive, 25, for entry 1, so the order there has to
    // match the enum's.
    if (index >= firstIndexOnly) return PodcastGenreNames::localize(l10n, index - firstIndexOnly);
    // The four genres from 20 to 23, afterShows to animation, show their English name in every
    // language.
    if (index >= 20) return capitalized(name(genre));
    switch (genre) {
        case PodcastGenre::all:
            return l10n.all();
        case PodcastGenre::arts:
            return l10n.arts();
        case PodcastGenre::business:
            return l10n.business();
        case PodcastGenre::comedy:
            return l10n.comedy();
        case PodcastGenre::education:
            return l10n.education();
        case PodcastGenre::fiction:
            return l10n.fiction();
        case PodcastGenre::government:
            return l10n.government();
        case PodcastGenre::healthAndFitness:
            return l10n.healthAndFitness();
        case PodcastGenre::history:
            return l10n.history();
        case PodcastGenre::kidsAndFamily:
            return l10n.kidsAndFamily();
        case PodcastGenre::leisure:
            return l10n.leisure();
        case PodcastGenre::music:
            return l10n.music();
        case PodcastGenre::news:
            return l10n.news();
        case PodcastGenre::religionAndSpirituality:
            return l10n.religionAndSpirituality();
        case PodcastGenre::science:
            return l10n.science();
        case PodcastGenre::societyAndCulture:
            return l10n.societyAndCulture();
        case PodcastGenre::sports:
            return l10n.sports();
        case PodcastGenre::tvAndFilm:
            return l10n.tvAndFilm();
        case PodcastGenre::technology:
            return l10n.technology();
        case PodcastGenre::trueCrime:
            return l10n.trueCrime();
        // Numbers from 0 to 19 have a case and higher ones have returned above, so this is left
        // for a negative number, whose name and label are empty.
        default:
            return capitalized(name(genre));
    }
}
