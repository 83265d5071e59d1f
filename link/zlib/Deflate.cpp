#include "link/Deflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace quarnel {
namespace {

// Raw deflate, with no header: negative window bits, the largest window.
constexpr int RawWindowBits = -15;

}  // namespace

Expected<std::string, std::string> Deflate(std::string_view bytes) {
    if (bytes.size() > UINT_MAX / 2) return Unexpected(std::string("too long to compress"));
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, RawWindowBits, 9,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return Unexpected(std::string("cannot compress: out of memory"));
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    // zlib takes its input through a non-const pointer but does not write to it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // deflateBound is room enough for one call to finish.
    if (status != Z_STREAM_END) return Unexpected(std::string("cannot compress"));
    return out;
}

Expected<std::string, InflateFailure> Inflate(std::string_view deflated, std::size_t limit) {
    if (deflated.size() > UINT_MAX) return Unexpected(InflateFailure::TooLong);
    z_stream stream{};
    if (inflateInit2(&stream, RawWindowBits) != Z_OK) return Unexpected(InflateFailure::NotHere);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    stream.avail_in = static_cast<uInt>(deflated.size());
    // The output grows by steps up to one byte past the limit, so that a link of a few
    // hundred bytes never costs the whole limit, and a bomb stops at limit + 1.
    constexpr std::size_t Step = 64 << 10;
    std::string out;
    int status = Z_OK;
    while (status == Z_OK) {
        const std::size_t have = stream.total_out;
        if (have > limit) break;
        const std::size_t room = std::min(Step, limit + 1 - have);
        out.resize(have + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + have);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR: no progress was possible, the input having run out.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;
    }
    out.resize(stream.total_out);
    const uInt left = stream.avail_in;
    inflateEnd(&stream);
    if (out.size() > limit) return Unexpected(InflateFailure::TooLong);
    switch (status) {
        case Z_STREAM_END:
            if (left != 0) return Unexpected(InflateFailure::Trailing);
            return out;
        case Z_BUF_ERROR:
            return Unexpected(InflateFailure::CutShort);
        case Z_MEM_ERROR:
            return Unexpected(InflateFailure::NotHere);
        default:
            return Unexpected(InflateFailure::NotDeflate);
    }
}

}  // namespace quarnel
