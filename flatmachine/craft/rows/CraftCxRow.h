#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {
class ArchiveReader;
class ArchiveWriter;
}  // namespace platform

namespace velmar {

// The special kinds of a body row and its knit kinds, by list position.
enum CraftCxOther { OtherNone = 0, OtherMark, OtherHole, OtherCottonYarn, OtherClip, OtherCable };
enum CraftCxKnit { KnitForeground = 0, KnitBackground, KnitRibbing };

// One shaping step of a part: knit `revolutions`, change the width by
// `Needle` and repeat that `Times` times. Its file form is 128 bytes with a
// 4-byte alignment gap at 44; the first 48 bytes are the older short row.
struct tagCraftCx10DataRow {
    static constexpr int kBytes = 128;
    static constexpr int kShortBytes = 48;
    static constexpr int kArchiveBytes = 124;

    double revolutions = 0.0;
    std::int32_t Needle = 0;
    std::int32_t Times = 0;
    std::int32_t Margin = 0;
    std::int32_t Other = 0;
    std::int32_t HideNeedles = 0;
    std::int32_t Knit = 0;
    std::int32_t ValidNeedles = 0;
    std::array<std::int32_t, 2> reserved36{};
    std::array<std::int32_t, 2> reserved48{};
    std::array<std::int32_t, 6> machine{};  // Stitch 1/2, Speed 1/2, Roll 1/2
    std::array<std::int32_t, 12> reserved80{};

    // Rows of one repetition (revolutions × 2), truncated toward zero.
    int RowsPerTime() const { return static_cast<int>(revolutions * 2.0); }
    // Rows of the whole step, truncated once.
    int Rows() const { return static_cast<int>(revolutions * 2.0 * Times); }
    // Nothing knitted, nothing special and no width change.
    bool IsEmpty() const { return RowsPerTime() == 0 && Other == 0 && Needle == 0; }

    // No canvas is higher than a 16-bit row count, so a step knitting more
    // rows, repeating more often or with revolutions that are no number only
    // comes from a damaged file; its row counts would not fit an int.
    static constexpr int kMostRows = 65535;
    bool IsKnittable() const;

    // The 128-byte form; the gap is written as 0.
    QByteArray ToBytes() const;
    // A 128-byte row, or a 48-byte row whose later fields stay 0; any other
    // size, or a row that is not knittable, gives nothing.
    static std::optional<tagCraftCx10DataRow> FromBytes(QByteArrayView bytes);

    // The 124-byte archive form (no gap).
    void Write(platform::ArchiveWriter& archive) const;
    static tagCraftCx10DataRow Read(platform::ArchiveReader& archive);

    friend bool operator==(const tagCraftCx10DataRow&, const tagCraftCx10DataRow&) = default;
};

// The needle change of a row: none for Mark, Hole and Cable rows.
int GetCraftRowNeedles(const tagCraftCx10DataRow& row);

// No grid holds more rows than fit into the cycle-expanded order of 4096
// slots, which keeps one for its end.
inline constexpr int kCraftCxMaxRows = 4095;

// The "CraftCx" clipboard data: an int32 count, then the rows in archive form.
inline constexpr char kCraftCxMimeType[] = "application/x-velmar-craftcx";
QByteArray CraftCxClipboardData(std::span<const tagCraftCx10DataRow> rows);
// Nothing for malformed data; the count is trusted only as far as the data
// holds that many rows and the grid cap allows.
std::optional<std::vector<tagCraftCx10DataRow>> ReadCraftCxClipboardData(QByteArrayView data);

}  // namespace velmar
