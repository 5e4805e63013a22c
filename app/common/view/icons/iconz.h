/*
 * Keeps the icon roles of the application in a single macro table and turns its rows into static
 * getters, so a role is named once and its glyph can differ between icon sets. A caller asks a
 * getter for an IconData and passes that to icon or pixmap, which turn it into something Qt can
 * draw. Callers that must follow a change of set hold on to the getter, as ThemedIcon does, and
 * not to the IconData it returned. No object of the class is needed, since the functions it
 * declares are static.
 */
#pragma once

#include "common/view/icons/icon_data.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// One row per icon role: getter, desktop code point, Apple-style glyph, Material glyph and style.
#define TAVELUNE_ICONZ_TABLE(X)                                                           \
    X(addToLibrary, 0xE29F, "add", "add", filled)                                         \
    X(album, 0xE099, "circle", "album", rounded)                                          \
    X(artist, 0xE242, "music_albums", "interpreter_mode", outlined)                       \
    X(ascending, 0xE102, "sort_up", "sort", rounded)                                      \
    X(autoScrollOn, 0xE20A, "arrow_right_to_line", "subdirectory_arrow_right", rounded)   \
    X(backward10, 0xE264, "gobackward_10", "replay_10", rounded)                          \
    X(check, 0xE294, "check_mark", "check", rounded)                                      \
    X(clearAll, 0xE31F, "paintbrush", "cleaning_services", rounded)                       \
    X(close, 0xE0A3, "clear", "clear", rounded)                                           \
    X(color, 0xE2DD, "color_filter", "color_lens", rounded)                               \
    X(copy, 0xE2AF, "doc_on_clipboard", "content_copy", rounded)                          \
    X(createPlaylist, 0xE29F, "rectangle_stack_fill_badge_plus", "playlist_add", rounded) \
    X(descending, 0xE103, "sort_down", "sort", rounded)                                   \
    X(download, 0xE2F8, "down_arrow", "download", outlined)                               \
    X(downloadFilled, 0xE2F6, "down_arrow", "download", rounded)                          \
    X(dropdown, 0xE17B, "chevron_down", "arrow_drop_down", rounded)                       \
    X(explore, 0xE319, "compass", "explore", rounded)                                     \
    X(exportIcon, 0xE097, "down_arrow", "arrow_downward", filled)                         \
    X(forward30, 0xE08D, "goforward_30", "forward_30", rounded)                           \
    X(fullScreen, 0xE1FD, "fullscreen", "fullscreen", rounded)                            \
    X(fullScreenExit, 0xE1FC, "fullscreen_exit", "fullscreen_exit", rounded)              \
    X(fullWindowExit, 0xE095, "down_arrow", "arrow_downward", rounded)                    \
    X(globe, 0xE151, "globe", "language", filled)                                         \
    X(goBack, 0xE20C, "back", "arrow_back", rounded)                                      \
    X(goNext, 0xE20F, "forward", "arrow_forward", rounded)                                \
    X(grid, 0xE000, "square_grid_3x2_fill", "grid_on", rounded)                           \
    X(heart, 0xE1D5, "heart", "favorite_border", rounded)                                 \
    X(heartFilled, 0xE1BD, "heart_solid", "favorite", rounded)                            \
    X(hide, 0xE322, "eye_slash", "visibility_off", outlined)                              \
    X(imageMissing, 0xE13C, "question_diamond", "image_not_supported", outlined)          \
    X(importIcon, 0xE091, "up_arrow", "arrow_upward", filled)                             \
    X(info, 0xE1F8, "info", "info", rounded)                                              \
    X(insertIntoQueue, 0xE21F, "play_circle", "playlist_add", filled)                     \
    X(levelHigh, 0xE03E, "speedometer", "speed", rounded)                                 \
    X(levelLow, 0xE037, "speedometer", "speed", rounded)                                  \
    X(levelMiddle, 0xE036, "speedometer", "speed", rounded)                               \
    X(list, 0xE0C5, "list_bullet", "list", rounded)                                       \
    X(localAudio, 0xE2C0, "device_laptop", "computer", rounded)                           \
    X(localAudioFilled, 0xE2C9, "device_laptop", "computer", rounded)                     \
    X(markAllRead, 0xE25C, "check_mark_circled_solid", "check_circle", filled)            \
    X(musicNote, 0xE243, "double_music_note", "music_note", rounded)                      \
    X(pause, 0xE0E6, "pause", "pause", rounded)                                           \
    X(pen, 0xE144, "pen", "edit", rounded)                                                \
    X(pin, 0xE12D, "pin", "push_pin", outlined)                                           \
    X(pinFilled, 0xE12D, "pin_fill", "push_pin", rounded)                                 \
    X(playFilled, 0xE0E5, "play_arrow_solid", "play_arrow", rounded)                      \
    X(playlist, 0xE221, "music_note_list", "list", rounded)                               \
    X(plus, 0xE29F, "add", "add", rounded)                                                \
    X(podcast, 0xE2AB, "mic", "podcasts", outlined)                                       \
    X(podcastFilled, 0xE101, "mic_solid", "podcasts", rounded)                            \
    X(radio, 0xE050, "antenna_radiowaves_left_right", "radio", outlined)                  \
    X(radioFilled, 0xE31B, "antenna_radiowaves_left_right", "radio", rounded)             \
    X(radioHistory, 0xE245, "clock", "history", rounded)                                  \
    X(refresh, 0xE268, "refresh", "refresh", rounded)                                     \
    X(remove, 0xE1C7, "delete", "delete_outline", rounded)                                \
    X(removeFromLibrary, 0xE1E6, "minus", "remove", filled)                               \
    X(repeatAll, 0xE181, "repeat", "repeat", rounded)                                     \
    X(repeatSingle, 0xE17F, "repeat_1", "repeat_one", rounded)                            \
    X(replay, 0xE1FF, "arrow_counterclockwise_circle", "undo", filled)                    \
    X(search, 0xE223, "search", "search", rounded)                                        \
    X(settings, 0xE0CB, "settings", "settings", outlined)                                 \
    X(settingsFilled, 0xE265, "settings", "settings", filled)                             \
    X(share, 0xE1EB, "share", "share", filled)                                            \
    X(show, 0xE260, "eye", "remove_red_eye", outlined)                                    \
    X(shuffle, 0xE29C, "shuffle", "shuffle", rounded)                                     \
    X(sidebar, 0xE1E4, "sidebar_left", "menu", rounded)                                   \
    X(skipBackward, 0xE262, "backward_end", "skip_previous", rounded)                     \
    X(skipForward, 0xE229, "forward_end", "skip_next", rounded)                           \
    X(sleep, 0xE10D, "moon", "mode_night", rounded)                                       \
    X(sleepFilled, 0xE31D, "moon_fill", "mode_night", rounded)                            \
    X(speakerHighFilled, 0xE164, "volume_up", "volume_up", rounded)                       \
    X(speakerLowFilled, 0xE165, "volume_off", "volume_down", rounded)                     \
    X(speakerMediumFilled, 0xE167, "volume_down", "volume_down", rounded)                 \
    X(speakerMutedFilled, 0xE16A, "volume_off", "volume_off", rounded)                    \
    X(star, 0xE163, "star", "star_outline", rounded)                                      \
    X(starFilled, 0xE12F, "star_fill", "star", rounded)                                   \
    X(startPlayList, 0xE21F, "play_circle", "playlist_play", rounded)                     \
    X(stopFilled, 0xE0E4, "stop_fill", "stop", rounded)                                   \
    X(updateAvailable, 0xE127, "arrow_up_circle", "arrow_circle_up", rounded)             \
    X(viewMore, 0xE233, "ellipsis_vertical", "more_vert", rounded)                        \
    X(warning, 0xE200, "exclamationmark_triangle_fill", "warning", rounded)

// Every icon the application draws. Each getter returns the glyph of its role in the set that
// "iconSetIndex" chooses (0 desktop, 1 Apple-style, anything else Material; 1 when unset),
// read at every call.
class Iconz {
public:
// Turns a table row into a declaration and drops the four columns after the name: the heart row
// becomes "static IconData heart();". The semicolon is supplied here, which is why the rows carry
// none. Because the unused columns vanish, a style word such as rounded need not name anything at
// this point. The table takes its row macro as a parameter, so another expansion can use the same
// rows with a different macro, provided that macro accepts the same five arguments in the same
// order.
#define TAVELUNE_ICONZ_DECLARE(getter, cp, apple, material, style) static IconData getter();
    // A getter name may occur in one row only, as declaring the same member function twice in a
    // class does not compile; it must also be a plain identifier, which a keyword such as export
    // is not. Glyphs may repeat: addToLibrary, createPlaylist and plus share 0xE29F, so a code
    // point does not lead back to a single role. Rows may even differ in one column, as levelLow,
    // levelMiddle and levelHigh do, whose desktop code points alone tell them apart. The getters
    // have one signature, which lets them fit the pairs of all() and the Getter of ThemedIcon.
    TAVELUNE_ICONZ_TABLE(TAVELUNE_ICONZ_DECLARE)
#undef TAVELUNE_ICONZ_DECLARE

    // The glyph of the desktop set for a role id, for views that always use that family.
    static IconData verdel(char16_t codePoint);

    // The number behind the choice of set. An IndexSource returns an optional, so a source without
    // a stored value can say so, which is different from a stored 0, itself a valid index. An
    // IconData fetched before the index changes is not fetched again by itself: the label of
    // sidePanelIcon captures one and goes on drawing it, while ThemedIcon calls its getter anew at
    // each refresh.
    static int iconSetIndex();
    // The same choice as an IconSet value, for code that branches on the set and should not repeat
    // the numbering. Keep it in step with iconSetIndex, since any index besides 0 and 1 has to end
    // up as the Material set.
    static IconSet iconSet();
    // Where the stored index comes from: the registry's IndexSource (the shell registers one
    // over the settings); the desktop set when none is registered.
    using IndexSource = std::function<std::optional<int>()>;

    // Every getter with its name, in table order.
    static const std::vector<std::pair<const char*, IconData (*)()>>& all();

    // A drawable icon tinted in `color`; without one, in the theme's icon colour of the moment
    // it paints, so it follows a switch between light and dark.
    static QIcon icon(const IconData& data, const QColor& color = {}, int size = 20);
    // Unlike the QIcon from icon, a pixmap is finished pixels and does not change with the theme
    // afterwards. Callers therefore ask again: sidePanelIcon from a palette hook, the fall-back
    // pictures at each paint. Leaving out the colour passes an invalid QColor, which differs from
    // any real colour, black included. Painting code should hand over the ratio of its device, as
    // the default of 1.0 gives too few pixels for a sharp glyph on a high-density display. As with
    // any QPixmap, a QGuiApplication must exist first.
    static QPixmap pixmap(const IconData& data, int size, const QColor& color = {},
                          qreal devicePixelRatio = 1.0);
};
