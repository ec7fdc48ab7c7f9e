#include "compiler/compression/ZlibWrapper.h"

#include <zlib.h>

#include <limits>

namespace compile {

namespace {

// zlib's own bound for this build: the fixed formula of older zlib versions
// is a few bytes short of what the current deflate can emit for
// incompressible input.
std::size_t compressBoundOf(std::size_t sourceLength) {
    return static_cast<std::size_t>(compressBound(static_cast<uLong>(sourceLength)));
}

bool fitsStream(std::size_t length) {
    return length <= std::numeric_limits<uInt>::max();
}

// An inflate stream that ends itself.
class InflateStream {
public:
    explicit InflateStream(int windowBits) {
        m_ready = inflateInit2(&m_stream, windowBits) == Z_OK;
    }
    ~InflateStream() {
        if (m_ready) {
            inflateEnd(&m_stream);
        }
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool finish(std::span<std::uint8_t> destination, std::size_t& written,
                std::span<const std::uint8_t> source) {
        if (!m_ready || !fitsStream(source.size()) || !fitsStream(destination.size())) {
            return false;
        }
        // zlib never writes through next_in; its interface is older than const.
        m_stream.next_in = const_cast<Bytef*>(source.data());
        m_stream.avail_in = static_cast<uInt>(source.size());
        m_stream.next_out = destination.data();
        m_stream.avail_out = static_cast<uInt>(destination.size());
        const int result = inflate(&m_stream, Z_FINISH);
        written = destination.size() - m_stream.avail_out;
        return result == Z_STREAM_END;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

// Gzip framing rather than zlib's (windowBits + 16).
constexpr int GzipWindowBits = MAX_WBITS + 16;

}  // namespace

std::size_t Z_CompressLen(std::size_t sourceLength) {
    return compressBoundOf(sourceLength);
}

bool Z_Compress(std::span<std::uint8_t> destination, std::size_t& written,
                std::span<const std::uint8_t> source) {
    uLongf length = static_cast<uLongf>(destination.size());
    const int result = compress2(destination.data(), &length, source.data(),
                                 static_cast<uLong>(source.size()), Z_DEFAULT_COMPRESSION);
    written = static_cast<std::size_t>(length);
    return result == Z_OK;
}

bool Z_UnCompress(std::span<std::uint8_t> destination, std::size_t& written,
                  std::span<const std::uint8_t> source) {
    uLongf length = static_cast<uLongf>(destination.size());
    const int result =
        uncompress(destination.data(), &length, source.data(), static_cast<uLong>(source.size()));
    written = static_cast<std::size_t>(length);
    return result == Z_OK;
}

bool Z_UnGzip(std::span<std::uint8_t> destination, std::size_t& written,
              std::span<const std::uint8_t> source) {
    InflateStream stream(GzipWindowBits);
    return stream.finish(destination, written, source);
}

}  // namespace compile
