#include "flatmachine/simulation/IconStamp.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velmar {

namespace {

#if defined(__x86_64__)
bool CanPutEight() {
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return supported;
}

// The eight pixels from `x` of PutOpaque: the top bit of each pixel's alpha
// chooses it or the one under it.
__attribute__((target("avx2"))) inline void PutEight(const QRgb* source, QRgb* target, int x) {
    const __m256 pixels = _mm256_loadu_ps(reinterpret_cast<const float*>(source + x));
    const __m256 under = _mm256_loadu_ps(reinterpret_cast<const float*>(target + x));
    _mm256_storeu_ps(reinterpret_cast<float*>(target + x), _mm256_blendv_ps(under, pixels, pixels));
}

// PutOpaque of eight pixels or more, eight at a time.
__attribute__((target("avx2"))) void PutOpaqueByEights(const QRgb* source, QRgb* target,
                                                       int count) {
    for (int x = 0; x + 8 < count; x += 8) {
        PutEight(source, target, x);
    }
    PutEight(source, target, count - 8);
}
#endif

// A premultiplied picture is left out: a painter adds the colour of a clear
// pixel that still holds one.
bool IsThirtyTwoBit(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32;
}

// Writes the opaque pixels of the `count` from `source` over `target`.
// Opaque pixels have the top bit of their alpha set, clear ones not: a
// mask made of that bit picks one pixel or the other without a branch.
// Writing a pixel twice writes it as once, so the last four of a row that
// is not a multiple of four overlap the four before them.
void PutOpaque(const QRgb* source, QRgb* target, int count) {
#if defined(__x86_64__)
    if (count >= 8 && CanPutEight()) {
        PutOpaqueByEights(source, target, count);
        return;
    }
#endif
#if defined(__SSE2__)
    if (count >= 4) {
        const auto put = [source, target](int x) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
            const __m128i under = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + x));
            const __m128i mask = _mm_srai_epi32(pixels, 31);
            _mm_storeu_si128(
                reinterpret_cast<__m128i*>(target + x),
                _mm_or_si128(_mm_and_si128(mask, pixels), _mm_andnot_si128(mask, under)));
        };
        for (int x = 0; x + 4 <= count; x += 4) {
            put(x);
        }
        if (count % 4 != 0) {
            put(count - 4);
        }
        return;
    }
#endif
    for (int x = 0; x < count; ++x) {
        const QRgb mask = 0u - (source[x] >> 31);
        target[x] = (source[x] & mask) | (target[x] & ~mask);
    }
}

}  // namespace

IconStamp::IconStamp(const QImage& image)
    : m_image(&image),
      m_plain(!image.isNull() && IsThirtyTwoBit(image.format())),
      m_opaque(image.format() == QImage::Format_RGB32) {
    if (!m_plain) {
        return;
    }
    m_bits = image.constBits();
    m_stride = image.bytesPerLine();
    m_width = image.width();
    const int width = m_width;
    m_spans.resize(static_cast<std::size_t>(image.height()));
    m_top = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = width;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            // An opaque format's pixels are all opaque, whatever their alpha byte holds.
            const int alpha = m_opaque ? 255 : qAlpha(row[x]);
            if (alpha != 0 && alpha != 255) {
                m_plain = false;
                m_spans.clear();
                return;
            }
            if (alpha != 0) {
                first = std::min(first, x);
                last = x;
            }
        }
        if (last >= 0) {
            m_spans[static_cast<std::size_t>(y)] = {static_cast<std::int16_t>(first),
                                                    static_cast<std::int16_t>(last + 1)};
            m_top = std::min(m_top, y);
            m_bottom = y + 1;
        }
    }
}

void IconStamp::Draw(std::uint8_t* rows, qsizetype stride, QPoint at, const QRect& clip) const {
    const int left = clip.left() - at.x();
    const int right = clip.right() + 1 - at.x();
    if (right <= 0 || left >= m_width) {
        return;
    }
    const int top = std::max(m_top, clip.top() - at.y());
    const int bottom = std::min(m_bottom, clip.bottom() + 1 - at.y());
    const std::uint8_t* from = m_bits + top * m_stride;
    std::uint8_t* to = rows + (at.y() + top) * stride;
    for (int y = top; y < bottom; ++y, from += m_stride, to += stride) {
        const Span& span = m_spans[static_cast<std::size_t>(y)];
        const int begin = std::max<int>(span.begin, left);
        const int end = std::min<int>(span.end, right);
        if (begin >= end) {
            continue;
        }
        const auto* source = reinterpret_cast<const QRgb*>(from) + begin;
        auto* target = reinterpret_cast<QRgb*>(to) + at.x() + begin;
        if (m_opaque) {
            std::copy(source, source + (end - begin), target);
        } else {
            PutOpaque(source, target, end - begin);
        }
    }
}

}  // namespace velmar
