/*
 * Opens libmpv at run time and fills a table of function pointers, once per process. The first
 * get() does the work, on whichever thread calls it, while callers arriving at the same time wait
 * for it. Its outcome, table or exception, is kept: after a failure later calls throw the same
 * error and nothing is tried again. load() runs get() on a pool thread and passes the outcome on
 * through a future.
 */
#include "player/engine/mpv_library.h"

#include "player/engine/player_engine_exception.h"

#include <QThreadPool>

#include <dlfcn.h>

#include <exception>
#include <mutex>

namespace {

std::once_flag mpvLibraryOnce;
const MpvLibrary* mpvLibraryLoaded = nullptr;
std::exception_ptr mpvLibraryError;

// F is deduced from the slot, so the looked-up address is cast to exactly the type of the field it
// fills.
template <typename F>
void resolveMpvFunction(void* handle, F& slot, const char* name) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot) throw PlayerEngineException(std::string("libmpv has no ") + name);
}

}  // namespace

// The first function not found ends the load with an exception, so a table that is returned has no
// empty slot. RTLD_NOW binds the library's symbols at this point instead of at a first call during
// playback.
const MpvLibrary& MpvLibrary::open() {
    // Stays loaded for the life of the process, as a linked library would.
    void* handle = dlopen(TAVELUNE_MPV_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw PlayerEngineException(std::string("libmpv could not be loaded: ") + dlerror());
    // Not freed, because get() hands out references to it until the process ends.
    auto* lib = new MpvLibrary;
    resolveMpvFunction(handle, lib->create, "mpv_create");
    resolveMpvFunction(handle, lib->initialize, "mpv_initialize");
    resolveMpvFunction(handle, lib->terminateDestroy, "mpv_terminate_destroy");
    resolveMpvFunction(handle, lib->setOptionString, "mpv_set_option_string");
    resolveMpvFunction(handle, lib->requestLogMessages, "mpv_request_log_messages");
    resolveMpvFunction(handle, lib->observeProperty, "mpv_observe_property");
    resolveMpvFunction(handle, lib->unobserveProperty, "mpv_unobserve_property");
    resolveMpvFunction(handle, lib->setWakeupCallback, "mpv_set_wakeup_callback");
    resolveMpvFunction(handle, lib->waitEvent, "mpv_wait_event");
    resolveMpvFunction(handle, lib->commandAsync, "mpv_command_async");
    resolveMpvFunction(handle, lib->setPropertyAsync, "mpv_set_property_async");
    resolveMpvFunction(handle, lib->getProperty, "mpv_get_property");
    resolveMpvFunction(handle, lib->errorString, "mpv_error_string");
    resolveMpvFunction(handle, lib->renderContextCreate, "mpv_render_context_create");
    resolveMpvFunction(handle, lib->renderContextFree, "mpv_render_context_free");
    resolveMpvFunction(handle, lib->renderContextRender, "mpv_render_context_render");
    resolveMpvFunction(handle, lib->renderContextSetUpdateCallback,
                       "mpv_render_context_set_update_callback");
    resolveMpvFunction(handle, lib->renderContextUpdate, "mpv_render_context_update");
    resolveMpvFunction(handle, lib->renderContextReportSwap, "mpv_render_context_report_swap");
    return *lib;
}

const MpvLibrary& MpvLibrary::get() {
    // The exception is caught inside the call: if it left the lambda, call_once would count as not
    // done and the next caller would load again.
    std::call_once(mpvLibraryOnce, [] {
        try {
            mpvLibraryLoaded = &open();
        } catch (...) {
            mpvLibraryError = std::current_exception();
        }
    });
    if (mpvLibraryError) std::rethrow_exception(mpvLibraryError);
    return *mpvLibraryLoaded;
}

Future<void> MpvLibrary::load() {
    Completer<void> completer;
    // An exception must not leave a pool thread, so it travels through the completer to whoever
    // awaits the future.
    QThreadPool::globalInstance()->start([completer]() mutable {
        try {
            get();
            completer.complete();
        } catch (...) {
            completer.completeError(std::current_exception());
        }
    });
    return completer.future();
}
