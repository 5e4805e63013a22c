/*
 * Decides from the path text alone whether a file is playable. The name is first checked against
 * the exclusions, then the lower-cased extension is searched in a table sorted at compile time.
 */
#include "extensions/media_file_x.h"

#include "extensions/path_x.h"

#include <algorithm>
#include <array>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// Extensions whose MIME type names audio or video, sorted for binary search.
constexpr std::array<std::u16string_view, 113> kPlayable = [] {
    // The size must follow the list: too many entries do not compile, too few leave empty ones,
    // which would make an empty key match.
    std::array<std::u16string_view, 113> a = {
        // audio
        u"aac", u"adp", u"aep", u"aif", u"aifc", u"aiff", u"au", u"caf", u"dra", u"dts", u"dtshd",
        u"ecelp4800", u"ecelp7470", u"ecelp9600", u"eol", u"flac", u"kar", u"lvp", u"m2a", u"m3a",
        u"m3u", u"m4a", u"mid", u"midi", u"mka", u"mp2", u"mp2a", u"mp3", u"mp4a", u"mpga", u"oga",
        u"ogg", u"opus", u"pya", u"ra", u"ram", u"rip", u"rmi", u"rmp", u"s3m", u"saf", u"sil",
        u"snd", u"spx", u"uva", u"uvva", u"wav", u"wax", u"weba", u"wma", u"xm",
        // video
        u"3g2", u"3gp", u"asf", u"asx", u"avi", u"dvb", u"f4v", u"fli", u"flv", u"fvt", u"h261",
        u"h263", u"h264", u"jpgm", u"jpgv", u"jpm", u"m1v", u"m2t", u"m2ts", u"m2v", u"m4u", u"m4v",
        u"mj2", u"mjp2", u"mk3d", u"mks", u"mkv", u"mng", u"mov", u"movie", u"mp4", u"mp4v", u"mpe",
        u"mpeg", u"mpg", u"mpg4", u"mts", u"mxu", u"ogv", u"pyv", u"qt", u"smv", u"ts", u"uvh",
        u"uvm", u"uvp", u"uvs", u"uvu", u"uvv", u"uvvh", u"uvvm", u"uvvp", u"uvvs", u"uvvu",
        u"uvvv", u"viv", u"vob", u"webm", u"wm", u"wmv", u"wmx", u"wvx"};
    // Binary search needs this order; sorting here lets entries be added anywhere in the list.
    std::sort(a.begin(), a.end());
    return a;
}();

bool blackListed(const QString& name) {
    // A playlist is never a title, whatever the case of its extension.
    return name.startsWith(u"._"_s) || name.endsWith(u".m3u"_s, Qt::CaseInsensitive);
}

}  // namespace

// The disk is not consulted, so a missing file or a directory with a fitting name passes too.
bool MediaFileX::isPlayable(const QFileInfo& file) {
    return isPlayable(file.filePath());
}

bool MediaFileX::isPlayable(const QString& path) {
    if (blackListed(PathX::lastComponent(path))) return false;
    // The dot is sought in the whole path: "/a.b/song" gives the key "b/song", which matches
    // nothing.
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString key =
        (dot < 0 || dot == path.size() - 1) ? path.toLower() : path.mid(dot + 1).toLower();
    // The view points into key, which has to live until the search is done.
    const std::u16string_view k(reinterpret_cast<const char16_t*>(key.utf16()),
                                static_cast<size_t>(key.size()));
    return std::binary_search(kPlayable.begin(), kPlayable.end(), k);
}
