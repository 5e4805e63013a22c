/*
 * Defines the countries a directory search can name, with their codes, as a single macro table
 * that generates both the enum and the lookup rows. A user of the table passes in a macro taking
 * two arguments, which is applied to the rows from top to bottom. Since both expansions keep that
 * order, an enum value doubles as an index into the rows, and the functions of
 * `DirectoryCountries` depend on this. Adding or removing a country means editing its row and
 * `count` together; the enum and the lookup rows then follow without further edits.
 */
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// value, lower-case ISO 3166-1 alpha-2 code. The order and the spellings (`angolia`,
// `britishIndianOceanTerrirory`) are the directory's and are kept: catalogue keys and stored
// choices follow them. `none` stands for no country and has no code.
// clang-format off
#define TAVELUNE_DIRECTORY_COUNTRY_TABLE(X) \
    X(none, "") \
    X(afghanistan, "af") \
    X(alandislands, "ax") \
    X(albania, "al") \
    X(algeria, "dz") \
    X(americansamoa, "as") \
    X(andorra, "ad") \
    X(angolia, "ao") \
    X(anguilla, "ai") \
    X(antarctica, "aq") \
    X(antiguaandbarbuda, "ag") \
    X(argentina, "ar") \
    X(armenia, "am") \
    X(aruba, "aw") \
    X(australia, "au") \
    X(austria, "at") \
    X(azerbaijan, "az") \
    X(bahamas, "bs") \
    X(bahrain, "bh") \
    X(bangladesh, "bd") \
    X(barbados, "bb") \
    X(belarus, "by") \
    X(belgium, "be") \
    X(belize, "bz") \
    X(benin, "bj") \
    X(bermuda, "bm") \
    X(bhutan, "bt") \
    X(bolivia, "bo") \
    X(bonaire, "bq") \
    X(bosniaAndHerzegovina, "ba") \
    X(botswana, "bw") \
    X(bouvetisland, "bv") \
    X(brazil, "br") \
    X(britishIndianOceanTerrirory, "io") \
    X(britishVirginIslands, "vg") \
    X(bruneiDarussalam, "bn") \
    X(bulgaria, "bg") \
    X(burkinafaso, "bf") \
    X(burundi, "bi") \
    X(caboverde, "cv") \
    X(cambodia, "kh") \
    X(cameroon, "cm") \
    X(canada, "ca") \
    X(caymanIslands, "ky") \
    X(centralAfricanRepublic, "cf") \
    X(chad, "td") \
    X(chile, "cl") \
    X(china, "cn") \
    X(christmasIsland, "cx") \
    X(cocosIslands, "cc") \
    X(colombia, "co") \
    X(comoros, "km") \
    X(congo, "cg") \
    X(congoDemocraticRepublicOf, "cd") \
    X(cookIslands, "ck") \
    X(costaRica, "cr") \
    X(coteDivoire, "ci") \
    X(croatia, "hr") \
    X(cuba, "cu") \
    X(curacao, "cw") \
    X(cyprus, "cy") \
    X(czechia, "cz") \
    X(denmark, "dk") \
    X(djibouti, "dj") \
    X(dominica, "dm") \
    X(dominicanRepublic, "do") \
    X(ecuador, "ec") \
    X(egypt, "eg") \
    X(elSalvador, "sv") \
    X(equatorialGuinea, "gq") \
    X(eritrea, "er") \
    X(estonia, "ee") \
    X(ethiopia, "et") \
    X(falklandIslands, "fk") \
    X(faroeIslands, "fo") \
    X(fiji, "fj") \
    X(finland, "fi") \
    X(france, "fr") \
    X(frenchGuiana, "gf") \
    X(frenchPolynesia, "pf") \
    X(frenchSouthernTerritories, "tf") \
    X(gabon, "ga") \
    X(gambia, "gm") \
    X(georgia, "ge") \
    X(germany, "de") \
    X(ghana, "gh") \
    X(gibraltar, "gi") \
    X(greece, "gr") \
    X(greenland, "gl") \
    X(grenada, "gd") \
    X(guadeloupe, "gp") \
    X(guam, "gu") \
    X(guatemala, "gt") \
    X(guernsey, "gg") \
    X(guinea, "gn") \
    X(guineaBissau, "gw") \
    X(guyana, "gy") \
    X(haiti, "ht") \
    X(heardIslandAndMcDonaldIslands, "hm") \
    X(honduras, "hn") \
    X(hongKong, "hk") \
    X(hungary, "hu") \
    X(iceland, "is") \
    X(india, "in") \
    X(indonesia, "id") \
    X(iran, "ir") \
    X(iraq, "iq") \
    X(ireland, "ie") \
    X(isleOfMan, "im") \
    X(israel, "il") \
    X(italy, "it") \
    X(jamaica, "jm") \
    X(japan, "jp") \
    X(jersey, "je") \
    X(jordan, "jo") \
    X(kazakhstan, "kz") \
    X(kenya, "ke") \
    X(kiribati, "ki") \
    X(kuwait, "kw") \
    X(kyrgyzstan, "kg") \
    X(laos, "la") \
    X(latvia, "lv") \
    X(lebanon, "lb") \
    X(lesotho, "ls") \
    X(liberia, "lr") \
    X(libya, "ly") \
    X(liechtenstein, "li") \
    X(lithuania, "lt") \
    X(luxembourg, "lu") \
    X(macao, "mo") \
    X(macedonia, "mk") \
    X(madagascar, "mg") \
    X(malawi, "mw") \
    X(malaysia, "my") \
    X(maldives, "mv") \
    X(mali, "ml") \
    X(malta, "mt") \
    X(marshallIslands, "mh") \
    X(martinique, "mq") \
    X(mauritania, "mr") \
    X(mauritius, "mu") \
    X(mayotte, "yt") \
    X(mexico, "mx") \
    X(micronesia, "fm") \
    X(moldova, "md") \
    X(monaco, "mc") \
    X(mongolia, "mn") \
    X(montenegro, "me") \
    X(montserrat, "ms") \
    X(morocco, "ma") \
    X(mozambique, "mz") \
    X(myanmar, "mm") \
    X(namibia, "na") \
    X(nauru, "nr") \
    X(nepal, "np") \
    X(netherlands, "nl") \
    X(newCaledonia, "nc") \
    X(newZealand, "nz") \
    X(nicaragua, "ni") \
    X(niger, "ne") \
    X(nigeria, "ng") \
    X(niue, "nu") \
    X(norfolkIsland, "nf") \
    X(northKorea, "kp") \
    X(northernMarianaIslands, "mp") \
    X(norway, "no") \
    X(oman, "om") \
    X(pakistan, "pk") \
    X(palau, "pw") \
    X(palestine, "ps") \
    X(panama, "pa") \
    X(papuaNewGuinea, "pg") \
    X(paraguay, "py") \
    X(peru, "pe") \
    X(philippines, "ph") \
    X(pitcairn, "pn") \
    X(poland, "pl") \
    X(portugal, "pt") \
    X(puertoRico, "pr") \
    X(qatar, "qa") \
    X(reunion, "re") \
    X(romania, "ro") \
    X(russianFederation, "ru") \
    X(rwanda, "rw") \
    X(saintBarthelemy, "bl") \
    X(saintHelena, "sh") \
    X(saintKittsAndNevis, "kn") \
    X(saintLucia, "lc") \
    X(saintMartin, "mf") \
    X(saintPierreAndMiquelon, "pm") \
    X(saintVincentAndTheGrenadines, "vc") \
    X(samoa, "ws") \
    X(sanMarino, "sm") \
    X(saoTomeAndPrincipe, "st") \
    X(saudiArabia, "sa") \
    X(senegal, "sn") \
    X(serbia, "rs") \
    X(seychelles, "sc") \
    X(sierraLeone, "sl") \
    X(singapore, "sg") \
    X(sintMaarten, "sx") \
    X(slovakia, "sk") \
    X(slovenia, "si") \
    X(solomonIslands, "sb") \
    X(somalia, "so") \
    X(southAfrica, "za") \
    X(southGeorgiaAndTheSouthSandwichIslands, "gs") \
    X(southKorea, "kr") \
    X(southSudan, "ss") \
    X(spain, "es") \
    X(sriLanka, "lk") \
    X(sudan, "sd") \
    X(suriname, "sr") \
    X(svalbardAndJanMayen, "sj") \
    X(swaziland, "sz") \
    X(sweden, "se") \
    X(switzerland, "ch") \
    X(syrianArabRepublic, "sy") \
    X(taiwan, "tw") \
    X(tajikistan, "tj") \
    X(tanzania, "tz") \
    X(thailand, "th") \
    X(timorLeste, "tl") \
    X(togo, "tg") \
    X(tokelau, "tk") \
    X(tonga, "to") \
    X(trinidadAndTobago, "tt") \
    X(tunisia, "tn") \
    X(turkey, "tr") \
    X(turkmenistan, "tm") \
    X(turksAndCaicosIslands, "tc") \
    X(tuvalu, "tv") \
    X(uganda, "ug") \
    X(ukraine, "ua") \
    X(unitedArabEmirates, "ae") \
    X(unitedKingdom, "gb") \
    X(unitedStates, "us") \
    X(unitedStatesMinorOutlyingIslands, "um") \
    X(uruguay, "uy") \
    X(usVirginIslands, "vi") \
    X(uzbekistan, "uz") \
    X(vanuatu, "vu") \
    X(vaticanCity, "va") \
    X(venezuela, "ve") \
    X(vietNam, "vn") \
    X(wallisAndFutuna, "wf") \
    X(westernSahara, "eh") \
    X(yemen, "ye") \
    X(zambia, "zm") \
    X(zimbabwe, "zw")
// clang-format on

// The country of a podcast or radio directory search.
enum class DirectoryCountry {
// Keeps the first column, drops the code and adds a comma, so X(afghanistan, "af") becomes
// `afghanistan,`. The first column must therefore be a unique, valid C++ identifier and not a
// keyword. The code parameter has to stay although it is unused here, because the table passes two
// arguments for each row. The comma left after the last entry is legal in an enum.
#define TAVELUNE_DIRECTORY_COUNTRY_VALUE(value, code) value,
    // No row sets a number, so values count up from 0 in table order: none is 0, afghanistan 1,
    // zimbabwe 249. A row inserted in the middle raises each later value by one. The lookup rows
    // shift along with it, but a number saved before the change would then stand for a different
    // country. With `none` first, a value-initialised DirectoryCountry is `none`.
    TAVELUNE_DIRECTORY_COUNTRY_TABLE(TAVELUNE_DIRECTORY_COUNTRY_VALUE)
#undef TAVELUNE_DIRECTORY_COUNTRY_VALUE
};

// Names, codes and the order of the country enumeration.
class DirectoryCountries {
public:
    // The number of table rows, with `none` counted, so valid values run from 0 to 249. It is
    // written by hand and sizes the lookup rows, the array returned by `all` and the loops over
    // them, so it must change with the table. With more rows than this, the row array has too many
    // initialisers and does not compile. With fewer, the code still compiles: the spare rows hold
    // null pointers for name and code, and `all` ends in values that have no enumerator.
    static constexpr std::size_t count = 250;

    // Every value in enumeration order, `none` first.
    static const std::array<DirectoryCountry, count>& all();
    // The value name as written in the code ("bosniaAndHerzegovina").
    static QString name(DirectoryCountry country);
    // The two-letter code; empty for `none`.
    static QString code(DirectoryCountry country);
    // The value with this code (compared without regard to case); absent for an unknown or
    // empty code.
    static std::optional<DirectoryCountry> fromCode(const QString& code);
};
