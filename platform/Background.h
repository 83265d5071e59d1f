#pragma once

#include <future>

namespace quarnel {

// How work that may run beside the main thread is launched: on a thread of its own, or, where
// the program has only the one thread (WebAssembly in a page), when its result is first asked
// for.
inline constexpr std::launch BackgroundLaunch =
#ifdef __EMSCRIPTEN__
    std::launch::deferred;
#else
    std::launch::async;
#endif

}  // namespace quarnel
