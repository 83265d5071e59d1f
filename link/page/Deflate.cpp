#include "link/Deflate.h"

namespace quarnel {

// The page makes and opens links in its own script (CompressionStream); the game inside it
// carries no inflater.

Expected<std::string, std::string> Deflate(std::string_view) {
    return Unexpected(std::string("links are made by the page"));
}

Expected<std::string, InflateFailure> Inflate(std::string_view, std::size_t) {
    return Unexpected(InflateFailure::NotHere);
}

}  // namespace quarnel
