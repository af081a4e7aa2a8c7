/*
 * Compresses a buffer in one call, and inflates one in 4096-byte steps because the inflated size
 * is not known beforehand. The inflating side borrows its stream from a scoped owner, which
 * releases zlib's state on every return path.
 */
#include "core/crypto/zlib_codec.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>

namespace bvlc {
namespace {

// Owns an inflate state for one call.
class Inflater {
public:
    Inflater() { m_ok = inflateInit(&m_stream) == Z_OK; }
    ~Inflater() {
        if (m_ok) {
            inflateEnd(&m_stream);
        }
    }
    // A copy would end the same zlib state twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return m_ok; }
    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ok = false;
};

} // namespace

std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> data, int level) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<std::uint8_t> out(size);
    // On success size shrinks from the worst-case bound to the bytes written.
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level) != Z_OK) {
        // A zlib stream has at least a header and a trailer, so an empty result can only mean
        // failure.
        return {};
    }
    out.resize(size);
    return out;
}

std::optional<std::vector<std::uint8_t>> zlibDecompress(std::span<const std::uint8_t> compressed,
                                                        std::size_t maxSize) {
    Inflater inflater;
    // avail_in is an unsigned int, so a longer input would be cut short by the cast below.
    if (!inflater.ok() || compressed.size() > UINT_MAX) {
        return std::nullopt;
    }
    z_stream& stream = inflater.stream();
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());

    std::vector<std::uint8_t> out;
    std::array<std::uint8_t, 4096> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = chunk.size() - stream.avail_out;
        // Tested before the insert, so out never grows past maxSize; exactly maxSize bytes still
        // pass.
        if (out.size() + produced > maxSize) {
            return std::nullopt;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(produced));
    }
    // A truncated stream ends the loop with Z_BUF_ERROR, as inflate can make no more progress.
    if (status != Z_STREAM_END || stream.avail_in != 0) {
        return std::nullopt;
    }
    return out;
}

} // namespace bvlc
