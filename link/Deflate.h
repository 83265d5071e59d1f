#pragma once

// Raw deflate (RFC 1951, no zlib or gzip wrapping), as the page's CompressionStream
// ("deflate-raw") makes and reads it. The desktop's side is zlib (link/zlib/); the page's
// (link/page/) has none, since the page makes and opens its links in its own script.

#include <cstddef>
#include <string>
#include <string_view>

#include "base/Expected.h"

namespace quarnel {

// Why inflating stopped short of a whole stream.
enum class InflateFailure {
    NotDeflate,  // the bytes are no deflate stream
    CutShort,    // the stream ends before its last block
    Trailing,    // bytes follow the stream's end
    TooLong,     // it would inflate to more than the limit
    NotHere,     // this build has no inflater
};

// `bytes` deflated at the best compression.
Expected<std::string, std::string> Deflate(std::string_view bytes);

// The bytes `deflated` stands for, if they are at most `limit`: inflating stops as soon as
// the output would pass it, so that a small input cannot make a large output.
Expected<std::string, InflateFailure> Inflate(std::string_view deflated, std::size_t limit);

}  // namespace quarnel
