/*
 * Keeps each language in one table row and turns that row into code through macros, so the list
 * and the accessors cannot drift apart. TAVELUNE_LANGUAGE_TABLE calls the macro it is given once
 * for each row: the class below uses it to declare the accessors, and languages.cpp uses it for
 * the list entries and again for the accessor bodies. The row for Cantonese thus becomes the
 * declaration of cantonese(), its definition and one list entry. The list is a single shared
 * object handed out by reference, while an accessor makes a new value at each call.
 */
#pragma once

#include "common/data/simple_language.h"

#include <QList>

// accessor, code, English name; alphabetical by name except that Cantonese stands directly
// before Chinese. Codes are ISO 639-1 but for Chinese ("zh-CN") and Cantonese (ISO 639-3
// "yue"); Norwegian Bokmal has no row of its own ("no" and "nn" do).
// clang-format off
#define TAVELUNE_LANGUAGE_TABLE(X) \
    X(abkhazian, "ab", "Abkhazian") \
    X(afar, "aa", "Afar") \
    X(afrikaans, "af", "Afrikaans") \
    X(akan, "ak", "Akan") \
    X(albanian, "sq", "Albanian") \
    X(amharic, "am", "Amharic") \
    X(arabic, "ar", "Arabic") \
    X(aragonese, "an", "Aragonese") \
    X(armenian, "hy", "Armenian") \
    X(assamese, "as", "Assamese") \
    X(avaric, "av", "Avaric") \
    X(avestan, "ae", "Avestan") \
    X(aymara, "ay", "Aymara") \
    X(azerbaijani, "az", "Azerbaijani") \
    X(bambara, "bm", "Bambara") \
    X(bashkir, "ba", "Bashkir") \
    X(basque, "eu", "Basque") \
    X(belarusian, "be", "Belarusian") \
    X(bengali, "bn", "Bengali") \
    X(bihariLanguages, "bh", "Bihari Languages") \
    X(bislama, "bi", "Bislama") \
    X(bosnian, "bs", "Bosnian") \
    X(breton, "br", "Breton") \
    X(bulgarian, "bg", "Bulgarian") \
    X(burmese, "my", "Burmese") \
    X(catalan, "ca", "Catalan") \
    X(centralKhmer, "km", "Central Khmer") \
    X(chamorro, "ch", "Chamorro") \
    X(chechen, "ce", "Chechen") \
    X(chewaNyanja, "ny", "Chewa (Nyanja)") \
    X(cantonese, "yue", "Cantonese") \
    X(chinese, "zh-CN", "Chinese") \
    X(churchSlavonic, "cu", "Church Slavonic") \
    X(chuvash, "cv", "Chuvash") \
    X(cornish, "kw", "Cornish") \
    X(corsican, "co", "Corsican") \
    X(cree, "cr", "Cree") \
    X(croatian, "hr", "Croatian") \
    X(czech, "cs", "Czech") \
    X(danish, "da", "Danish") \
    X(dhivehi, "dv", "Dhivehi") \
    X(dutch, "nl", "Dutch") \
    X(dzongkha, "dz", "Dzongkha") \
    X(english, "en", "English") \
    X(esperanto, "eo", "Esperanto") \
    X(estonian, "et", "Estonian") \
    X(ewe, "ee", "Ewe") \
    X(faroese, "fo", "Faroese") \
    X(fijian, "fj", "Fijian") \
    X(finnish, "fi", "Finnish") \
    X(french, "fr", "French") \
    X(fulah, "ff", "Fulah") \
    X(gaelic, "gd", "Gaelic") \
    X(galician, "gl", "Galician") \
    X(ganda, "lg", "Ganda") \
    X(georgian, "ka", "Georgian") \
    X(german, "de", "German") \
    X(greek, "el", "Greek") \
    X(guarani, "gn", "Guarani") \
    X(gujarati, "gu", "Gujarati") \
    X(haitian, "ht", "Haitian") \
    X(hausa, "ha", "Hausa") \
    X(hebrew, "he", "Hebrew") \
    X(herero, "hz", "Herero") \
    X(hindi, "hi", "Hindi") \
    X(hiriMotu, "ho", "Hiri Motu") \
    X(hungarian, "hu", "Hungarian") \
    X(icelandic, "is", "Icelandic") \
    X(ido, "io", "Ido") \
    X(igbo, "ig", "Igbo") \
    X(indonesian, "id", "Indonesian") \
    X(interlingua, "ia", "Interlingua") \
    X(interlingue, "ie", "Interlingue") \
    X(inuktitut, "iu", "Inuktitut") \
    X(inupiaq, "ik", "Inupiaq") \
    X(irish, "ga", "Irish") \
    X(italian, "it", "Italian") \
    X(japanese, "ja", "Japanese") \
    X(javanese, "jv", "Javanese") \
    X(kalaallisut, "kl", "Kalaallisut") \
    X(kannada, "kn", "Kannada") \
    X(kanuri, "kr", "Kanuri") \
    X(kashmiri, "ks", "Kashmiri") \
    X(kazakh, "kk", "Kazakh") \
    X(kikuyu, "ki", "Kikuyu") \
    X(kinyarwanda, "rw", "Kinyarwanda") \
    X(kirghiz, "ky", "Kirghiz") \
    X(komi, "kv", "Komi") \
    X(kongo, "kg", "Kongo") \
    X(korean, "ko", "Korean") \
    X(kuanyama, "kj", "Kuanyama") \
    X(kurdish, "ku", "Kurdish") \
    X(lao, "lo", "Lao") \
    X(latin, "la", "Latin") \
    X(latvian, "lv", "Latvian") \
    X(limburgan, "li", "Limburgan") \
    X(lingala, "ln", "Lingala") \
    X(lithuanian, "lt", "Lithuanian") \
    X(lubaKatanga, "lu", "Luba-Katanga") \
    X(luxembourgish, "lb", "Luxembourgish") \
    X(macedonian, "mk", "Macedonian") \
    X(malagasy, "mg", "Malagasy") \
    X(malay, "ms", "Malay") \
    X(malayalam, "ml", "Malayalam") \
    X(maltese, "mt", "Maltese") \
    X(manx, "gv", "Manx") \
    X(maori, "mi", "Maori") \
    X(marathi, "mr", "Marathi") \
    X(marshallese, "mh", "Marshallese") \
    X(mongolian, "mn", "Mongolian") \
    X(nauru, "na", "Nauru") \
    X(navajo, "nv", "Navajo") \
    X(ndebeleNorth, "nd", "Ndebele, North") \
    X(ndebeleSouth, "nr", "Ndebele, South") \
    X(ndonga, "ng", "Ndonga") \
    X(nepali, "ne", "Nepali") \
    X(northernSami, "se", "Northern Sami") \
    X(norwegian, "no", "Norwegian") \
    X(norwegianNynorsk, "nn", "Norwegian Nynorsk") \
    X(occitan, "oc", "Occitan") \
    X(ojibwa, "oj", "Ojibwa") \
    X(oriya, "or", "Oriya") \
    X(oromo, "om", "Oromo") \
    X(ossetian, "os", "Ossetian") \
    X(pali, "pi", "Pali") \
    X(panjabi, "pa", "Panjabi") \
    X(persian, "fa", "Persian") \
    X(polish, "pl", "Polish") \
    X(portuguese, "pt", "Portuguese") \
    X(pushto, "ps", "Pushto") \
    X(quechua, "qu", "Quechua") \
    X(romanian, "ro", "Romanian") \
    X(romansh, "rm", "Romansh") \
    X(rundi, "rn", "Rundi") \
    X(russian, "ru", "Russian") \
    X(samoan, "sm", "Samoan") \
    X(sango, "sg", "Sango") \
    X(sanskrit, "sa", "Sanskrit") \
    X(sardinian, "sc", "Sardinian") \
    X(serbian, "sr", "Serbian") \
    X(shona, "sn", "Shona") \
    X(sichuanYi, "ii", "Sichuan Yi") \
    X(sindhi, "sd", "Sindhi") \
    X(sinhala, "si", "Sinhala") \
    X(slovak, "sk", "Slovak") \
    X(slovenian, "sl", "Slovenian") \
    X(somali, "so", "Somali") \
    X(sothoSouthern, "st", "Sotho, Southern") \
    X(spanish, "es", "Spanish") \
    X(sundanese, "su", "Sundanese") \
    X(swahili, "sw", "Swahili") \
    X(swati, "ss", "Swati") \
    X(swedish, "sv", "Swedish") \
    X(tagalog, "tl", "Tagalog") \
    X(tahitian, "ty", "Tahitian") \
    X(tajik, "tg", "Tajik") \
    X(tamil, "ta", "Tamil") \
    X(tatar, "tt", "Tatar") \
    X(telugu, "te", "Telugu") \
    X(thai, "th", "Thai") \
    X(tibetan, "bo", "Tibetan") \
    X(tigrinya, "ti", "Tigrinya") \
    X(tongaTongaIslands, "to", "Tonga (Tonga Islands)") \
    X(tsonga, "ts", "Tsonga") \
    X(tswana, "tn", "Tswana") \
    X(turkish, "tr", "Turkish") \
    X(turkmen, "tk", "Turkmen") \
    X(twi, "tw", "Twi") \
    X(uighur, "ug", "Uighur") \
    X(ukrainian, "uk", "Ukrainian") \
    X(urdu, "ur", "Urdu") \
    X(uzbek, "uz", "Uzbek") \
    X(venda, "ve", "Venda") \
    X(vietnamese, "vi", "Vietnamese") \
    X(volapuk, "vo", "Volapük") \
    X(walloon, "wa", "Walloon") \
    X(welsh, "cy", "Welsh") \
    X(westernFrisian, "fy", "Western Frisian") \
    X(wolof, "wo", "Wolof") \
    X(xhosa, "xh", "Xhosa") \
    X(yiddish, "yi", "Yiddish") \
    X(yoruba, "yo", "Yoruba") \
    X(zhuang, "za", "Zhuang") \
    X(zulu, "zu", "Zulu")
// clang-format on

// The fixed table of languages that the search filters offer.
class Languages {
public:
    // All 184 rows in table order; built on first use and kept for the process.
    static const QList<SimpleLanguage>& defaultLanguages();

// Uses only the first column: the row for Afar becomes "static SimpleLanguage afar();", and its
// code and name are dropped here. That column must hold a valid C++ identifier which no other row
// uses, as a repeat would declare the same member function twice and fail to compile. Codes and
// names get no such check: two rows with the same code would compile and both enter the list.
// Renaming an accessor breaks its callers at compile time, but changing a code changes just the
// value, with no message from the compiler. The semicolon belongs in this macro because the table
// puts nothing between its rows.
#define TAVELUNE_LANGUAGE_DECLARE(accessor, code, name) static SimpleLanguage accessor();
    // In the table this expands, each row but the last must end in a backslash with nothing after
    // it; without one the macro stops there and the rows below it are left as stray code. A //
    // comment at the end of a row would swallow the rows that follow, as lines are joined before
    // comments are removed. Commas inside quotes do no harm: "Ndebele, North" is still one
    // argument. Code and name must be plain string literals, since the other two macros pass them
    // to QStringLiteral, which needs a literal.
    TAVELUNE_LANGUAGE_TABLE(TAVELUNE_LANGUAGE_DECLARE)
#undef TAVELUNE_LANGUAGE_DECLARE
};
