#include "compiler/records/NeedleLoopTable.h"

#include "platform/support/ByteRuns.h"

#include <emmintrin.h>
#include <algorithm>
#include <bit>
#include <cstring>

namespace compile {
namespace {

// Each needle's own number into both `first` and `second`, at needles
// `from` up to `to` (excluded): eight at a time, which compilers do not do
// unless told.
void NumberNeedles(std::int32_t* first, std::int32_t* second, std::size_t from, std::size_t to) {
    std::size_t needle = from;
    const __m128i eight = _mm_set1_epi32(8);
    __m128i low =
        _mm_add_epi32(_mm_set1_epi32(static_cast<std::int32_t>(from)), _mm_setr_epi32(0, 1, 2, 3));
    __m128i high = _mm_add_epi32(low, _mm_set1_epi32(4));
    for (; needle + 8 <= to; needle += 8) {
        for (std::int32_t* field : {first, second}) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(field + needle), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(field + needle + 4), high);
        }
        low = _mm_add_epi32(low, eight);
        high = _mm_add_epi32(high, eight);
    }
    for (; needle < to; ++needle) {
        first[needle] = static_cast<std::int32_t>(needle);
        second[needle] = static_cast<std::int32_t>(needle);
    }
}

constexpr std::size_t EightNeedles = 8;
constexpr std::uint64_t EveryByte = 0x0101010101010101;
constexpr unsigned AllEight = 0xFF;
constexpr unsigned AllSixteen = 0xFFFF;
constexpr std::size_t SixteenNeedles = 16;
// A run this long writes its states and leaves most of its records for
// later.
constexpr std::size_t LongRun = 32;

__m128i LoadSixteen(const std::uint8_t* bytes) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
}

// Bit i: byte `at + i` of `where`, of the sixteen from `at`, is not 0; none
// for bytes past its end.
unsigned NeedlesMakingLoops(std::span<const std::uint8_t> where, std::size_t at) {
    std::array<std::uint8_t, SixteenNeedles> rest;
    const std::uint8_t* sixteen = where.data() + at;
    if (at + SixteenNeedles > where.size()) {
        rest.fill(0);
        std::copy(where.begin() + static_cast<std::ptrdiff_t>(at), where.end(), rest.begin());
        sixteen = rest.data();
    }
    const auto empty = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(LoadSixteen(sixteen), _mm_setzero_si128())));
    return ~empty & AllSixteen;
}

// Where the run of one byte of `where` that starts at `at` ends, when it is
// long; `at` otherwise.
std::size_t LongRunEnd(std::span<const std::uint8_t> where, std::size_t at) {
    if (at + LongRun > where.size()) {
        return at;
    }
    const __m128i byte = _mm_set1_epi8(static_cast<char>(where[at]));
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi8(LoadSixteen(where.data() + at), byte),
                                       _mm_cmpeq_epi8(LoadSixteen(where.data() + at + 16), byte));
    return static_cast<unsigned>(_mm_movemask_epi8(same)) == AllSixteen
               ? platform::runEnd(where, at)
               : at;
}

}  // namespace

// Writes whole records of new loops of one kind and valueA on one page,
// the values that all of them share made once, so that a row's many short
// runs cost little more than their stores.
class tagNeedleLoopTable::NewLoopWriter {
public:
    NewLoopWriter(const RecordFields& fields, std::uint32_t page, std::int32_t kind,
                  std::int32_t valueA)
        : m_fields(fields),
          m_page(page),
          m_kind(kind),
          m_valueA(valueA),
          m_kinds(_mm_set1_epi32(kind)),
          m_valuesA(_mm_set1_epi32(valueA)),
          m_pages(_mm_set1_epi32(static_cast<std::int32_t>(page))) {}

    // Needles `from` up to `to` (excluded) in `state`: eight at a time where
    // the run has eight, the last eight overlapping those before them, and
    // a needle at a time otherwise.
    void Write(std::size_t from, std::size_t to, std::uint8_t state) const {
        if (to - from < EightNeedles) {
            for (std::size_t needle = from; needle < to; ++needle) {
                WriteOne(needle, state);
            }
            return;
        }
        const std::uint64_t states = state * EveryByte;
        for (std::size_t first = from; first + EightNeedles < to; first += EightNeedles) {
            WriteEight(first, states);
        }
        WriteEight(to - EightNeedles, states);
    }

    // Needles `first` on in the eight states of `states`, none 0.
    void WriteEight(std::size_t first, std::uint64_t states) const {
        // Copied, so that the stores of bytes need not read the places again.
        const RecordFields fields = m_fields;
        const auto store = [first](auto* field, __m128i low, __m128i high) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(field + first), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(field + first + 4), high);
        };
        const __m128i low = _mm_add_epi32(_mm_set1_epi32(static_cast<std::int32_t>(first)),
                                          _mm_setr_epi32(0, 1, 2, 3));
        const __m128i high = _mm_add_epi32(low, _mm_set1_epi32(4));
        const __m128i ones = _mm_set1_epi32(1);
        const __m128i zeros = _mm_setzero_si128();
        store(fields.kind, m_kinds, m_kinds);
        store(fields.valueA, m_valuesA, m_valuesA);
        store(fields.valueB, low, high);
        store(fields.result, low, high);
        store(fields.age, ones, ones);
        store(fields.mark, zeros, zeros);
        store(fields.extra, zeros, zeros);
        store(fields.pageOf, m_pages, m_pages);
        std::memcpy(fields.states + first, &states, EightNeedles);
        std::memcpy(fields.fresh + first, &EveryByte, EightNeedles);
    }
    void WriteOne(std::size_t needle, std::uint8_t state) const {
        const RecordFields fields = m_fields;
        const auto own = static_cast<std::int32_t>(needle);
        fields.kind[needle] = m_kind;
        fields.valueA[needle] = m_valueA;
        fields.valueB[needle] = own;
        fields.result[needle] = own;
        fields.age[needle] = 1;
        fields.mark[needle] = 0;
        fields.extra[needle] = 0;
        fields.pageOf[needle] = m_page;
        fields.states[needle] = state;
        fields.fresh[needle] = 1;
    }

private:
    RecordFields m_fields;
    std::uint32_t m_page;
    std::int32_t m_kind;
    std::int32_t m_valueA;
    __m128i m_kinds;
    __m128i m_valuesA;
    __m128i m_pages;
};

void tagNeedleLoopTable::Alloc(std::size_t count) {
    m_states.assign(count, 0);
    for (std::vector<std::int32_t>* field :
         {&m_kind, &m_valueA, &m_valueB, &m_age, &m_mark, &m_result, &m_extra}) {
        field->assign(count, 0);
    }
    m_pageOf.assign(count, 0);
    m_page = 0;
    m_fresh.assign(count, 0);
    m_freshNeedles = {};
    m_marked = {};
    m_notOwnNeedle = {};
    m_notOwnNeedle.Add(0, count);
    m_unwrittenRuns = 0;
}

void tagNeedleLoopTable::NextRow() {
    ++m_page;
    std::fill(m_fresh.begin() + static_cast<std::ptrdiff_t>(m_freshNeedles.from),
              m_fresh.begin() + static_cast<std::ptrdiff_t>(m_freshNeedles.to), std::uint8_t{0});
    m_freshNeedles = {};
}

void tagNeedleLoopTable::MakeLongRun(std::size_t from, std::size_t to, std::uint8_t state,
                                     std::int32_t kind, std::int32_t valueA) {
    const auto part = [](auto& field, std::size_t first, std::size_t end) {
        return std::span(field).subspan(first, end - first);
    };
    const auto run = [&](auto& field) { return part(field, from, to); };
    // What this run covers of the runs left unwritten needs writing no more;
    // what it leaves of them stays unwritten. A run can leave two pieces of
    // one that reaches past both its ends, or a piece of each of two, so
    // the runs kept may be one more than room is left for.
    std::array<UnwrittenRun, MostUnwrittenRuns + 1> kept;
    std::size_t keptRuns = 0;
    for (const UnwrittenRun& earlier : std::span(m_runs).first(m_unwrittenRuns)) {
        if (!earlier.Meets(from, to)) {
            kept[keptRuns++] = earlier;
            continue;
        }
        for (const NeedleRange piece :
             {NeedleRange{earlier.needles.from, std::min(from, earlier.needles.to)},
              NeedleRange{std::max(to, earlier.needles.from), earlier.needles.to}}) {
            if (piece.from < piece.to) {
                kept[keptRuns] = earlier;
                kept[keptRuns++].needles = piece;
            }
        }
    }
    // The oldest are written to make room for this one.
    std::size_t written = 0;
    for (; keptRuns - written >= MostUnwrittenRuns; ++written) {
        WriteRun(kept[written]);
    }
    std::copy(kept.begin() + static_cast<std::ptrdiff_t>(written),
              kept.begin() + static_cast<std::ptrdiff_t>(keptRuns), m_runs.begin());
    m_unwrittenRuns = keptRuns - written;
    m_runs[m_unwrittenRuns++] = {
        .needles = {from, to}, .kind = kind, .valueA = valueA, .page = m_page};
    std::ranges::fill(run(m_states), state);
    m_notOwnNeedle.WriteWithin(from, to, [&](std::size_t first, std::size_t end) {
        NumberNeedles(m_valueB.data(), m_result.data(), first, end);
    });
    m_marked.WriteWithin(from, to, [&](std::size_t first, std::size_t end) {
        std::ranges::fill(part(m_mark, first, end), 0);
        std::ranges::fill(part(m_extra, first, end), 0);
    });
    std::ranges::fill(run(m_fresh), 1);
}

void tagNeedleLoopTable::WriteRun(const UnwrittenRun& written) {
    const auto run = [&written](auto& field) {
        return std::span(field).subspan(written.needles.from,
                                        written.needles.to - written.needles.from);
    };
    std::ranges::fill(run(m_kind), written.kind);
    std::ranges::fill(run(m_valueA), written.valueA);
    std::ranges::fill(run(m_age), 1);
    std::ranges::fill(run(m_pageOf), written.page);
}

void tagNeedleLoopTable::MakeLoops(std::size_t from, std::size_t to, std::uint8_t state,
                                   std::int32_t kind, std::int32_t valueA) {
    to = std::min(to, Count());
    if (from >= to) {
        return;
    }
    m_freshNeedles.Add(from, to);
    if (to - from >= LongRun) {
        MakeLongRun(from, to, state, kind, valueA);
        return;
    }
    SettleRun(from, to);
    NewLoopWriter(Fields(), m_page, kind, valueA).Write(from, to, state);
}

// Eight needles at a time from the first that makes a loop: eight that all
// make one are written at once, or left for later as a long run where they
// start one, and those of eight that only some make one by one; none of
// them costs a walk over its runs.
template <typename StateOf, typename EightOf>
void tagNeedleLoopTable::MakeLoopsAt(std::size_t from, std::span<const std::uint8_t> where,
                                     StateOf stateOf, EightOf eightOf, std::int32_t kind,
                                     std::int32_t valueA) {
    if (from >= Count()) {
        return;
    }
    where = where.first(std::min(where.size(), Count() - from));
    const std::size_t first = where.empty() || where[0] != 0 ? 0 : platform::runEnd(where, 0);
    if (first == where.size()) {
        return;
    }
    const std::size_t end =
        where.back() != 0 ? where.size() : platform::runStart(where, where.size());
    where = where.first(end);
    m_freshNeedles.Add(from + first, from + end);
    const NewLoopWriter writer(Fields(), m_page, kind, valueA);
    for (std::size_t at = first; at < end;) {
        const unsigned making = NeedlesMakingLoops(where, at);
        if (making == 0) {
            at += SixteenNeedles;
            continue;
        }
        if ((making & 1U) == 0) {
            at += static_cast<std::size_t>(std::countr_zero(making));
            continue;
        }
        if (making == AllSixteen) {
            if (const std::size_t runTo = LongRunEnd(where, at); runTo != at) {
                MakeLongRun(from + at, from + runTo, stateOf(at), kind, valueA);
                at = runTo;
                continue;
            }
        }
        SettleRun(from + at, from + at + EightNeedles);
        if ((making & AllEight) == AllEight) {
            writer.WriteEight(from + at, eightOf(at));
        } else {
            for (unsigned some = making & AllEight; some != 0; some &= some - 1) {
                const std::size_t needle = at + static_cast<std::size_t>(std::countr_zero(some));
                writer.WriteOne(from + needle, stateOf(needle));
            }
        }
        at += EightNeedles;
    }
}

void tagNeedleLoopTable::MakeLoopsWhere(std::size_t from, std::span<const std::uint8_t> states,
                                        std::int32_t kind, std::int32_t valueA) {
    MakeLoopsAt(
        from, states, [states](std::size_t needle) { return states[needle]; },
        [states](std::size_t needle) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, states.data() + needle, EightNeedles);
            return eight;
        },
        kind, valueA);
}

void tagNeedleLoopTable::MakeLoopsWhere(std::size_t from, std::span<const std::uint8_t> where,
                                        std::uint8_t state, std::int32_t kind,
                                        std::int32_t valueA) {
    MakeLoopsAt(
        from, where, [state](std::size_t) { return state; },
        [state](std::size_t) { return state * EveryByte; }, kind, valueA);
}

void tagNeedleLoopTable::SetExtra(std::size_t i, std::int32_t value) {
    if (i < Count()) {
        CatchUp(i);
        m_extra[i] = value;
        if (value != 0) {
            m_marked.Add(i, i + 1);
        }
    }
}

std::int32_t tagNeedleLoopTable::GetResult(std::int32_t kind, std::size_t i) const {
    if (State(i) == 0) {
        return -1;
    }
    const tagNeedleLoop loop = Loop(i);
    return loop.kind == kind ? loop.result : -1;
}

}  // namespace compile
