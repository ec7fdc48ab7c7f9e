#pragma once

#include "cntformat/CntBytes.h"
#include "platform/support/ByteOrder.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

// Machine files of the other maker, built the way its controller lays them
// out, for the conversion's tests.
namespace raynentest {

using cntfile::Bytes;

// One yarn entry of a page's yarn block.
struct YarnEntry {
    std::uint8_t group = 1;
    std::uint32_t carriers = 0;  // bit c: carrier c
    std::uint16_t first = 0;     // 1-based; 0 for none
    std::uint16_t second = 0;
};

// A CNT file of 128-byte records whose header carries the maker's name at
// `signatureAt`, with pages the test fills, and a yarn file with one block a
// page that has entries.
class RaynenSet {
public:
    explicit RaynenSet(std::size_t signatureAt = 16) : m_cnt(cntfile::CntRecordBytes, 0) {
        const std::string word = "Raynen";
        std::copy(word.begin(), word.end(), m_cnt.begin() + static_cast<long>(signatureAt));
        // Room before the first block: a yarn offset of 0 means none.
        m_yar = {0, 0, 0, 0};
    }

    // A new page; its bytes are `fill` but for what the test sets after.
    std::span<std::uint8_t> AddPage(std::uint8_t fill = 0) {
        m_cnt.insert(m_cnt.end(), cntfile::CntRecordBytes, fill);
        // No yarn block unless the test gives one.
        platform::storeLe16(LastPage(), 109, 0);
        return LastPage();
    }
    std::span<std::uint8_t> LastPage() { return std::span(m_cnt).last(cntfile::CntRecordBytes); }
    // A yarn block for the last page, its yarn record counted.
    void AddYarnBlock(const std::vector<YarnEntry>& entries) {
        const std::size_t offset = m_yar.size() - 2;
        platform::storeLe16(LastPage(), 109, static_cast<std::uint16_t>(offset));
        m_yar.resize(m_yar.size() + 2 + 10 * entries.size());
        const std::span<std::uint8_t> block = std::span(m_yar).subspan(offset + 2);
        platform::storeLe16(block, 0, static_cast<std::uint16_t>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::span<std::uint8_t> entry = block.subspan(2 + 10 * i, 10);
            entry[0] = entries[i].group;
            platform::storeLe32(entry, 1, entries[i].carriers);
            platform::storeLe16(entry, 6, entries[i].first);
            platform::storeLe16(entry, 8, entries[i].second);
        }
        platform::storeLe16(m_yar, 0, static_cast<std::uint16_t>(platform::loadLe16(m_yar, 0) + 1));
    }

    const Bytes& Cnt() const { return m_cnt; }
    const Bytes& Yar() const { return m_yar; }
    Bytes& Yar() { return m_yar; }
    // A PAT file 10 needles wide whose head row carries the other maker's bytes.
    static Bytes Pat() {
        Bytes pat(5 * 3, 0xEE);
        platform::storeLe16(pat, 0, 10);
        platform::storeLe16(pat, 2, 2);
        return pat;
    }

private:
    Bytes m_cnt;
    Bytes m_yar;
};

// A tar archive of `members` (name, bytes), closed by two zero blocks.
inline Bytes Tar(const std::vector<std::pair<std::string, Bytes>>& members) {
    Bytes tar;
    for (const auto& [name, data] : members) {
        Bytes header(512, 0);
        std::copy(name.begin(), name.end(), header.begin());
        std::snprintf(reinterpret_cast<char*>(header.data() + 100), 8, "%07o", 0644);
        std::snprintf(reinterpret_cast<char*>(header.data() + 124), 12, "%011zo", data.size());
        std::fill(header.begin() + 148, header.begin() + 156, ' ');
        header[156] = '0';
        unsigned sum = 0;
        for (const std::uint8_t byte : header) {
            sum += byte;
        }
        std::snprintf(reinterpret_cast<char*>(header.data() + 148), 8, "%06o", sum);
        tar.insert(tar.end(), header.begin(), header.end());
        tar.insert(tar.end(), data.begin(), data.end());
        tar.resize((tar.size() + 511) / 512 * 512, 0);
    }
    tar.resize(tar.size() + 1024, 0);
    return tar;
}

inline Bytes Gzip(const Bytes& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes packed(deflateBound(&stream, data.size()) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

}  // namespace raynentest
