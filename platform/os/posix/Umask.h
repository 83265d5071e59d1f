#pragma once

namespace quarnel {

// The process's file mode creation mask, as a mode_t holds it.
unsigned CurrentUmask();

}  // namespace quarnel
