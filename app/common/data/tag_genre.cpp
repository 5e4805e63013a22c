/*
 * Turns the genre texts of a tag into one display name. A text that opens with a number in
 * parentheses is resolved through the table, where the array position is the genre number, so
 * moving or removing a row would rename the genres of existing files. Plain text skips the table.
 * Both routes end in the same capitalisation, so the table's spelling need not be in title case.
 */
#include "common/data/tag_genre.h"

#include "extensions/string_x.h"

#include <array>
#include <string_view>

namespace {

// The ID3v1 genre list with its later extensions, by number.
constexpr std::array<std::u16string_view, 192> kGenres = {
    u"Blues", u"Classic rock", u"Country", u"Dance",
    u"Disco", u"Funk", u"Grunge", u"Hip-hop",
    u"Jazz", u"Metal", u"New age", u"Oldies",
    u"Other", u"Pop", u"Rhythm and blues", u"Rap",
    u"Reggae", u"Rock", u"Techno", u"Industrial",
    u"Alternative", u"Ska", u"Death metal", u"Pranks",
    u"Soundtrack", u"Euro-techno", u"Ambient", u"Trip-hop",
    u"Vocal", u"Jazz & funk", u"Fusion", u"Trance",
    u"Classical", u"Instrumental", u"Acid", u"House",
    u"Game", u"Sound clip", u"Gospel", u"Noise",
    u"Alternative rock", u"Bass", u"Soul", u"Punk",
    u"Space", u"Meditative", u"Instrumental pop", u"Instrumental rock",
    u"Ethnic", u"Gothic", u"Darkwave", u"Techno-industrial",
    u"Electronic", u"Pop-folk", u"Eurodance", u"Dream",
    u"Southern rock", u"Comedy", u"Cult", u"Gangsta",
    u"Top 40", u"Christian rap", u"Pop/funk", u"Jungle music",
    u"Native US", u"Cabaret", u"New wave", u"Psychedelic",
    u"Rave", u"Showtunes", u"Trailer", u"Lo-fi",
    u"Tribal", u"Acid punk", u"Acid jazz", u"Polka",
    u"Retro", u"Musical", u"Rock n roll", u"Hard rock",
    u"Folk", u"Folk rock", u"National folk", u"Swing",
    u"Fast fusion", u"Bebop", u"Latin", u"Revival",
    u"Celtic", u"Bluegrass", u"Avantgarde", u"Gothic rock",
    u"Progressive rock", u"Psychedelic rock", u"Symphonic rock", u"Slow rock",
    u"Big band", u"Chorus", u"Easy listening", u"Acoustic",
    u"Humour", u"Speech", u"Chanson", u"Opera",
    u"Chamber music", u"Sonata", u"Symphony", u"Booty bass",
    u"Primus", u"Porn groove", u"Satire", u"Slow jam",
    u"Club", u"Tango", u"Samba", u"Folklore",
    u"Ballad", u"Power ballad", u"Rhythmic Soul", u"Freestyle",
    u"Duet", u"Punk rock", u"Drum solo", u"A cappella",
    u"Euro-house", u"Dance hall", u"Goa music", u"Drum & bass",
    u"Club-house", u"Hardcore techno", u"Terror", u"Indie",
    u"Britpop", u"Negerpunk", u"Polsk punk", u"Beat",
    u"Christian gangsta rap", u"Heavy metal", u"Black metal", u"Crossover",
    u"Contemporary Christian", u"Christian rock", u"Merengue", u"Salsa",
    u"Thrash metal", u"Anime", u"Jpop", u"Synthpop",
    u"Christmas", u"Art rock", u"Baroque", u"Bhangra",
    u"Big beat", u"Breakbeat", u"Chillout", u"Downtempo",
    u"Dub", u"EBM", u"Eclectic", u"Electro",
    u"Electroclash", u"Emo", u"Experimental", u"Garage",
    u"Global", u"IDM", u"Illbient", u"Industro-Goth",
    u"Jam Band", u"Krautrock", u"Leftfield", u"Lounge",
    u"Math rock", u"New romantic", u"Nu-breakz", u"Post-punk",
    u"Post-rock", u"Psytrance", u"Shoegaze", u"Space rock",
    u"Trop rock", u"World music", u"Neoclassical", u"Audiobook",
    u"Audio theatre", u"Neue Deutsche Welle", u"Podcast", u"Indie rock",
    u"G-Funk", u"Dubstep", u"Garage rock", u"Psybient",
};

// A row of the list by its number: one or more ASCII digits, leading zeros allowed.
std::optional<QString> lookUp(QStringView digits) {
    // Without this test an empty text would leave n at 0 and come out as row 0, Blues.
    if (digits.isEmpty()) return std::nullopt;
    qsizetype n = 0;
    for (QChar c : digits) {
        // Compared with ASCII directly, since QChar::isDigit also accepts digits of other scripts;
        // a sign or a space fails too.
        if (c < u'0' || c > u'9') return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
        // Tested after each digit, so n is at most 191 before the next multiplication and a long
        // run of digits cannot overflow. "017" goes 0, 1, 17 and names Rock; "192" goes 1, 19, 192
        // and is refused.
        if (n >= static_cast<qsizetype>(kGenres.size())) return std::nullopt;
    }
    const auto name = kGenres[static_cast<size_t>(n)];
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

// The first text alone decides; later ones are ignored.
std::optional<QString> TagGenre::fromTagTexts(const QStringList& genres) {
    if (genres.isEmpty()) return std::nullopt;
    QString genre = genres.first();
    if (genre.startsWith(u'(')) {
        // "(n)", and "(n)Text", which refines genre n.
        const qsizetype close = genre.indexOf(u')');
        // Needs at least one character between the parentheses: close is 1 for "()" and -1 when
        // nothing closes. "(17)Hard" looks up "17" and yields Rock, dropping the rest.
        if (close > 1) {
            if (const auto name = lookUp(QStringView(genre).mid(1, close - 1))) {
                return StringExtension::everyWordCapitalized(*name);
            }
        }
        // Any other text in parentheses names no genre.
        if (genre.endsWith(u')')) return std::nullopt;
    }
    // Reached by plain text and by text such as "(Live) rock", which opens with a parenthesis but
    // does not end with one. A bare "17" also lands here without a lookup.
    return StringExtension::everyWordCapitalized(genre);
}
