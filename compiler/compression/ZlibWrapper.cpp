#include "compiler/compression/ZlibWrapper.h"

#include "platform/support/Beside.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <new>
#include <vector>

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

bool compressWhole(std::span<std::uint8_t> destination, std::size_t& written,
                   std::span<const std::uint8_t> source) {
    uLongf length = static_cast<uLongf>(destination.size());
    const int result = compress2(destination.data(), &length, source.data(),
                                 static_cast<uLong>(source.size()), Z_DEFAULT_COMPRESSION);
    written = static_cast<std::size_t>(length);
    return result == Z_OK;
}

// A large input is deflated in slices of a fixed length side by side, each
// slice primed with the window before it, and the slices joined into one
// zlib stream, as parallel gzip does: a canvas of tens of megabytes takes
// longer to deflate on one thread than the whole compile takes. The slices
// depend on the input's length alone, so that every machine writes the same
// stream.
constexpr std::size_t kSliceBytes = std::size_t{1} << 20;
constexpr std::size_t kSlicedFrom = 4 * kSliceBytes;
constexpr std::size_t kMostSliceWorkers = 4;
constexpr std::size_t kWindowBytes = std::size_t{1} << MAX_WBITS;
// Deflate at the default level with a 32 KiB window and no preset
// dictionary, as compress2 writes it.
constexpr std::array<std::uint8_t, 2> kZlibHeader{0x78, 0x9C};
constexpr std::size_t kAdlerBytes = 4;

// One slice, deflated as a raw stream: ended by an empty stored block, so
// that the next slice starts on a byte, or for the last slice by the final
// block; with the Adler-32 sum of its plain bytes.
struct DeflatedSlice {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t length = 0;
    std::size_t plainLength = 0;
    uLong adler = 0;
    bool deflated = false;
};

// A raw deflate stream that ends itself.
class DeflateStream {
public:
    DeflateStream() {
        m_ready = deflateInit2(&m_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                               Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~DeflateStream() {
        if (m_ready) {
            deflateEnd(&m_stream);
        }
    }
    DeflateStream(const DeflateStream&) = delete;
    DeflateStream& operator=(const DeflateStream&) = delete;

    // `slice` deflated after `window`, the bytes just before it.
    DeflatedSlice deflateSlice(std::span<const std::uint8_t> window,
                               std::span<const std::uint8_t> slice, bool last) {
        DeflatedSlice deflated;
        if (!m_ready ||
            (!window.empty() && deflateSetDictionary(&m_stream, window.data(),
                                                     static_cast<uInt>(window.size())) != Z_OK)) {
            return deflated;
        }
        // Room for the flush's empty stored block besides the bound.
        const std::size_t room = deflateBound(&m_stream, static_cast<uLong>(slice.size())) + 16;
        deflated.bytes.reset(new (std::nothrow) std::uint8_t[room]);
        if (!deflated.bytes) {
            return deflated;
        }
        m_stream.next_in = const_cast<Bytef*>(slice.data());
        m_stream.avail_in = static_cast<uInt>(slice.size());
        m_stream.next_out = deflated.bytes.get();
        m_stream.avail_out = static_cast<uInt>(room);
        const int result = deflate(&m_stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        deflated.length = room - m_stream.avail_out;
        deflated.plainLength = slice.size();
        deflated.adler = adler32_z(adler32_z(0, nullptr, 0), slice.data(), slice.size());
        deflated.deflated = m_stream.avail_in == 0 && m_stream.avail_out != 0 &&
                            (last ? result == Z_STREAM_END : result == Z_OK);
        return deflated;
    }

private:
    z_stream m_stream{};
    bool m_ready = false;
};

// Where each slice of `source` starts and what it is deflated after.
struct SliceBounds {
    std::size_t from = 0;
    std::size_t windowFrom = 0;
    std::size_t to = 0;
};

SliceBounds boundsOfSlice(std::size_t index, std::size_t sourceLength) {
    const std::size_t from = index * kSliceBytes;
    return {from, from - std::min(from, kWindowBytes), std::min(from + kSliceBytes, sourceLength)};
}

// For each slice, the first of the run of slices it repeats: deflate gives
// the same bytes for the same window and slice, so a canvas whose rows repeat
// for megabytes (a plain body, a blank colour canvas) is deflated once a run.
// The first slice has no window and the last ends the stream, so each is
// its own, and so is the second, whose window is shorter than the others'.
std::vector<std::size_t> firstOfRepeats(std::span<const std::uint8_t> source, std::size_t count) {
    std::vector<std::size_t> first(count);
    for (std::size_t index = 0; index < count; ++index) {
        first[index] = index;
        if (index < 2 || index + 1 == count) {
            continue;
        }
        // Slices before the last are full, so the two windows and slices
        // are the same length, one slice apart.
        const SliceBounds before = boundsOfSlice(index - 1, source.size());
        const std::span<const std::uint8_t> earlier =
            source.subspan(before.windowFrom, before.to - before.windowFrom);
        if (std::ranges::equal(earlier,
                               source.subspan(before.windowFrom + kSliceBytes, earlier.size()))) {
            first[index] = first[index - 1];
        }
    }
    return first;
}

// The slices of `source` in order, each deflated slice shared by the slices
// that repeat it.
struct SlicedSource {
    std::vector<DeflatedSlice> deflated;
    std::vector<std::size_t> deflatedOf;
};

SlicedSource deflateSlices(std::span<const std::uint8_t> source) {
    const std::size_t count = (source.size() + kSliceBytes - 1) / kSliceBytes;
    SlicedSource sliced{std::vector<DeflatedSlice>(count), firstOfRepeats(source, count)};
    std::vector<std::size_t> own;
    for (std::size_t index = 0; index < count; ++index) {
        if (sliced.deflatedOf[index] == index) {
            own.push_back(index);
        }
    }
    const std::size_t workers = std::min(own.size(), kMostSliceWorkers);
    platform::doSideBySide(workers, [&](std::size_t worker) {
        for (std::size_t k = worker; k < own.size(); k += workers) {
            const std::size_t index = own[k];
            const SliceBounds bounds = boundsOfSlice(index, source.size());
            sliced.deflated[index] = DeflateStream().deflateSlice(
                source.subspan(bounds.windowFrom, bounds.from - bounds.windowFrom),
                source.subspan(bounds.from, bounds.to - bounds.from), index + 1 == count);
        }
        return 0;
    });
    return sliced;
}

// The slices joined into a zlib stream; false when one failed or the stream
// does not fit.
bool joinSlices(std::span<std::uint8_t> destination, std::size_t& written,
                const SlicedSource& sliced) {
    std::size_t length = kZlibHeader.size() + kAdlerBytes;
    for (const std::size_t index : sliced.deflatedOf) {
        const DeflatedSlice& slice = sliced.deflated[index];
        if (!slice.deflated) {
            return false;
        }
        length += slice.length;
    }
    if (length > destination.size()) {
        return false;
    }
    std::uint8_t* out = std::copy(kZlibHeader.begin(), kZlibHeader.end(), destination.data());
    // The sum of no bytes, then of each slice's after it.
    uLong adler = adler32_z(0, nullptr, 0);
    for (const std::size_t index : sliced.deflatedOf) {
        const DeflatedSlice& slice = sliced.deflated[index];
        out = std::copy_n(slice.bytes.get(), slice.length, out);
        adler = adler32_combine(adler, slice.adler, static_cast<z_off_t>(slice.plainLength));
    }
    // Big-endian, as the zlib format stores its sum.
    for (int shift = 24; shift >= 0; shift -= 8) {
        *out++ = static_cast<std::uint8_t>(adler >> shift);
    }
    written = length;
    return true;
}

}  // namespace

std::size_t Z_CompressLen(std::size_t sourceLength) {
    return compressBoundOf(sourceLength);
}

bool Z_Compress(std::span<std::uint8_t> destination, std::size_t& written,
                std::span<const std::uint8_t> source) {
    // A sliced stream a few bytes longer than the whole one may not fit
    // where the whole one does.
    if (source.size() >= kSlicedFrom && joinSlices(destination, written, deflateSlices(source))) {
        return true;
    }
    return compressWhole(destination, written, source);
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
