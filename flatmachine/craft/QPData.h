#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class ArchiveReader;
}

// The records of a ".ZDF" craft file: a garment piece's main numbers and its
// row groups, each object a sequence of tagged records
//   i32 tag length, tag (archive string), i32 value length, value
// ended by the tag "DENDDEND". A value is read at its own size (4-byte
// integer, 8-byte double or a nested sequence) whatever its length says;
// unknown tags are passed over by their length. A sequence also ends at a tag
// whose length differs from the one given, at a length that runs past the
// data, or after 51 records. Reading never writes: nothing writes these files.
// A stream that ends early throws platform::ArchiveError.
namespace velmar {

// One row group of the piece.
class CQPItem {
public:
    void Serialize(platform::ArchiveReader& archive);

    std::int32_t m_nJH = 0;        // NJH00000
    std::int32_t m_nPart1 = 0;     // NPART100
    std::int32_t m_nPart2 = 0;     // NPART200
    std::int32_t m_nPart3 = 0;     // NPART300
    std::int32_t m_nBL = 0;        // NBL00000
    std::int32_t m_collar = 0;     // BCOLLAR0: 0 body, 1 neck
    std::int32_t m_direction = 0;  // NDIRECTI: 0 both sides, 1 left, 2 right
    std::int32_t m_bJB = 0;        // BJB00000
};

// The piece's row groups, in file order.
class CQPItemList {
public:
    void Serialize(platform::ArchiveReader& archive);

    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The item at `index`; null outside 0 to count - 1.
    const CQPItem* GetItem(int index) const;
    void DeleteAll();

private:
    std::vector<std::unique_ptr<CQPItem>> m_items;
};

// A garment piece.
class CQPData {
public:
    void Serialize(platform::ArchiveReader& archive);

    std::int32_t m_sleeve = 0;         // BSLEEVE0: non-zero for a sleeve
    std::int32_t m_ribbingKind = 0;    // NPBJG000
    std::int32_t m_startWidth = 0;     // STRWIDTH
    std::int32_t m_ribbingRows = 0;    // LVHEIGHT
    std::int32_t m_leftNeedles = 0;    // NZBLZ000
    std::int32_t m_rightNeedles = 0;   // NYBLZ000
    std::int32_t m_middleNeedles = 0;  // NZLZ0000
    double m_firstDensity = 0;         // DDN00000
    double m_secondDensity = 0;        // DDR00000
    std::int32_t m_bodySymmetry = 1;   // BDSSYMME
    std::int32_t m_neckSymmetry = 1;   // BLZSYMME
    CQPItemList m_items;               // QPITEMLT
};

}  // namespace velmar
