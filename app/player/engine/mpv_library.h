#pragma once

#include "platform/completer.h"

#include <mpv/client.h>
#include <mpv/render.h>

// libmpv's client functions, loaded when the player is first built instead of with the
// program: libmpv brings some 190 shared libraries whose loading and symbol binding took about
// 80 ms of the 90 before main(), while no window could show.
class MpvLibrary {
public:
    // Loads on the caller's thread the first time. Throws PlayerEngineException when libmpv
    // or one of its functions cannot be loaded.
    static const MpvLibrary& get();
    // Loads on a pool thread, so the UI thread keeps painting meanwhile; fails as get() does.
    // Nothing else should start a thread until it completes: a new thread waits for the
    // loader's lock.
    static Future<void> load();

    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&::mpv_set_option_string) setOptionString = nullptr;
    decltype(&::mpv_request_log_messages) requestLogMessages = nullptr;
    decltype(&::mpv_observe_property) observeProperty = nullptr;
    decltype(&::mpv_unobserve_property) unobserveProperty = nullptr;
    decltype(&::mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&::mpv_wait_event) waitEvent = nullptr;
    decltype(&::mpv_command_async) commandAsync = nullptr;
    decltype(&::mpv_set_property_async) setPropertyAsync = nullptr;
    decltype(&::mpv_get_property) getProperty = nullptr;
    decltype(&::mpv_error_string) errorString = nullptr;
    // The render API, through which the video controller draws the frames.
    decltype(&::mpv_render_context_create) renderContextCreate = nullptr;
    decltype(&::mpv_render_context_free) renderContextFree = nullptr;
    decltype(&::mpv_render_context_render) renderContextRender = nullptr;
    decltype(&::mpv_render_context_set_update_callback) renderContextSetUpdateCallback = nullptr;
    decltype(&::mpv_render_context_update) renderContextUpdate = nullptr;
    decltype(&::mpv_render_context_report_swap) renderContextReportSwap = nullptr;

private:
    MpvLibrary() = default;
    static const MpvLibrary& open();
};
