/*
 * Builds the byte stream by running one writer through a fixed sequence of sections, with the
 * version number deciding which sections appear and how wide some of them are. Bytes() drives the
 * sequence and hands the same writer to the private methods, so the order of the calls is the file
 * layout. The fields are only read, so one record can be changed and written again. A field whose
 * section the chosen version lacks is left out silently.
 */
#pragma once

// The archive of a pattern document of any version the compiler reads, for
// tests: every section its version carries, in file order, from the fields
// below.

#include "compiler/document/ArchiveEncodings.h"
#include "platform/archive/Archive.h"

#include <QString>

#include <array>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace compiletest {

// One canvas of the archive. The cells are row-major with `width` bytes a row, and the writer
// takes sizes and runs as given, so a test must keep them in agreement.
struct DocumentCanvas {
    QString viewType{};
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Memory rows from the top.
    std::vector<std::uint8_t> cells{};
    std::int32_t funcItems = 0;
    // The runs a packed canvas stores, each with its cells from `cells`;
    // none stores each row as one run.
    struct Run {
        std::int32_t row = 0;
        std::int32_t column = 0;
        std::int32_t count = 0;
    };
    std::vector<Run> runs{};
};

struct DocumentArchive {
    // The default is the lowest version with section tags; it still has the narrow yarn pages, raw
    // canvas cells and the work block inside its page.
    std::uint32_t version = 0x108;
    std::int32_t machineType = 2;
    std::vector<std::uint8_t> uwd{};
    std::int32_t oneByOneRows = 0;
    std::int32_t oneByOneColumns = 0;
    std::vector<DocumentCanvas> canvases{};
    // A "Work Parameters" page; its words count up from 1.
    bool workPage = true;
    QString extraPage{};
    std::vector<std::pair<QString, std::uint32_t>> options{};
    std::vector<std::uint32_t> palette{};
    std::array<std::uint8_t, 512> tables{};
    std::uint32_t glovesSteps = 0;
    // The YSY part as the compiler holds it: the start side of each yarn in
    // 128 bytes, then 32 yarn pages of 1024 bytes; the archive keeps as much
    // of each as its version stores, zeros past the end of `ysy`. Empty:
    // every byte counts up, the head from 1, each page its index.
    std::vector<std::uint8_t> ysy{};
    // The machine record's 16 fields: 100 to 115 unless a test says.
    std::array<std::uint32_t, 16> machineFields = [] {
        std::array<std::uint32_t, 16> fields{};
        std::iota(fields.begin(), fields.end(), 100U);
        return fields;
    }();

    bool Tagged() const { return version >= 0x108; }

    // Only for tags that older versions lack. Sections introduced after 0x108 write their name
    // directly, since their own version check already implies a tagged archive.
    void Tag(platform::ArchiveWriter& out, const char16_t* tag) const {
        if (Tagged()) {
            out.writeString(QStringView(tag));
        }
    }

    QByteArray Bytes() const {
        platform::ArchiveWriter out;
        out.writeString(u"Velmar.dll");
        out.writeU32(version);
        if (version >= 0x207) {
            out.writeString(u"THUMB");
            for (const std::uint32_t value : {0U, 0U, 3U}) {
                out.writeU32(value);
            }
            out.writeBytes("abc");
        }
        Tag(out, u"START");
        if (version >= 0x101) {
            out.writeI32(machineType);
            for (int i = 0; i < 5; ++i) {
                out.writeU32(0);
            }
        }
        if (version >= 0x103) {
            out.writeString(u"MV-52 3S");
        }
        if (version >= 0x104) {
            out.writeString(u"Morvalt");
            out.writeI32(7);
            out.writeI32(9);
        }
        Tag(out, u"DOC");
        Tag(out, u"MACHINE");
        if (version >= 0x107) {
            out.writeI32(40);
            out.writeI32(36);
        }
        if (version >= 0x105) {
            for (const std::uint32_t field : machineFields) {
                out.writeU32(field);
            }
        }
        WriteMachineData(out);
        WriteLaterSections(out);
        Tag(out, u"CANVAS");
        out.writeI32(static_cast<std::int32_t>(canvases.size()));
        for (const DocumentCanvas& canvas : canvases) {
            WriteCanvas(out, canvas);
        }
        Tag(out, u"ACTION");
        Tag(out, u"WORK");
        const std::vector<QString> pages = Pages();
        out.writeI32(static_cast<std::int32_t>(pages.size()));
        for (const QString& page : pages) {
            Tag(out, u"PAGE");
            out.writeString(page);
            // Before 0x203 the work block follows the name of its page; from 0x203 on it is a
            // section of its own, written by WriteLaterSections even when `workPage` is false.
            if (page == u"Work Parameters" && version < 0x203) {
                WriteOlderWorkBlock(out);
            }
        }
        Tag(out, u"END");
        return out.data();
    }

private:
    std::vector<QString> Pages() const {
        std::vector<QString> pages{u"View CNT"_qs};
        if (workPage) {
            pages.push_back(u"Work Parameters"_qs);
        }
        if (!extraPage.isEmpty()) {
            pages.push_back(extraPage);
        }
        return pages;
    }

    void WriteMachineData(platform::ArchiveWriter& out) const {
        Tag(out, u"YSY");
        const bool wide = version >= 0x201;
        const std::size_t headBytes = wide ? 128U : 16U;
        const std::size_t pageBytes = wide ? 1024U : 256U;
        // Offsets are always those of the wide layout, whatever the version stores. `counted` is
        // the fallback when the test gave no `ysy` at all; a short `ysy` reads as zeros past its
        // end.
        const auto ysyByte = [&](std::size_t at, std::uint8_t counted) {
            if (ysy.empty()) {
                return counted;
            }
            return at < ysy.size() ? ysy[at] : std::uint8_t{0};
        };
        for (std::size_t head = 0; head < headBytes; ++head) {
            out.writeU8(ysyByte(head, static_cast<std::uint8_t>(head + 1)));
        }
        for (std::size_t record = 0; record < 32; ++record) {
            for (std::size_t i = 0; i < pageBytes; ++i) {
                // Pages start 1024 bytes apart after the 128-byte head even when only 256 bytes of
                // each are stored: page 2 starts at 128 + 2 * 1024 = 2176 in both layouts.
                out.writeU8(ysyByte(128 + record * 1024 + i, static_cast<std::uint8_t>(record)));
            }
        }
        Tag(out, u"UWD");
        out.writeI32(static_cast<std::int32_t>(uwd.size()));
        out.writeBytes(QByteArrayView(uwd.data(), static_cast<qsizetype>(uwd.size())));
        Tag(out, u"1X1");
        out.writeI32(oneByOneRows);
        out.writeI32(oneByOneColumns);
        // The product is taken in 64 bits so that two large 32-bit sizes cannot overflow it. Cells
        // cycle through 0, 1, 2, so a 2 by 2 table holds 0, 1, 2, 0.
        for (std::int64_t cell = 0; cell < std::int64_t{oneByOneRows} * oneByOneColumns; ++cell) {
            out.writeI32(static_cast<std::int32_t>(cell % 3));
        }
    }

    // The version checks follow the position in the file, not the age of the sections: 0x208 comes
    // before 0x203, and 0x202 comes last. Sorting them by version would change the layout.
    void WriteLaterSections(platform::ArchiveWriter& out) const {
        if (version >= 0x208) {
            out.writeString(u"FTA");
            out.writeI32(1);
            for (const std::int32_t side : {1, 2, 3, 4}) {
                out.writeI32(side);
            }
            out.writeBytes("12345678");
            if (version >= 0x209) {
                out.writeI32(-5);
            }
        }
        if (version >= 0x203) {
            out.writeString(u"WORK");
            if (version >= 0x213) {
                out.writeI32(77);
            }
            out.writeU16(3);
            for (std::uint16_t word = 0; word < 512; ++word) {
                out.writeU16(word);
            }
            for (int byte = 0; byte < 4 * 32; ++byte) {
                out.writeU8(9);
            }
            // Versions 0x210 and 0x211 alone store 256 bytes here; those before and after store
            // 128. Either way the bytes count up from 0 without wrapping.
            const int lastTable = version == 0x210 || version == 0x211 ? 256 : 128;
            for (int byte = 0; byte < lastTable; ++byte) {
                out.writeU8(static_cast<std::uint8_t>(byte));
            }
            for (const char16_t* text : {u"one", u"two", u"three"}) {
                out.writeString(QStringView(text));
            }
        }
        if (version >= 0x205) {
            out.writeU32(26);
            out.writeU32(27);
        }
        if (version >= 0x215) {
            compile::SerializeByteBlocks(out, std::span(tables));
        }
        if (version >= 0x217) {
            out.writeString(u"GCS");
            out.writeU32(glovesSteps);
            compile::tagGlovesChainStep step;
            // A negative value deep inside the step shows whether sign and position survive
            // reading; each of the `glovesSteps` steps written is this same one.
            step.actions[1].parts[2].value2 = -12;
            for (std::uint32_t i = 0; i < glovesSteps; ++i) {
                compile::SerializeElementTable(out, step);
            }
        }
        if (version >= 0x214) {
            out.writeString(u"COMPILE");
            for (const auto& [name, value] : options) {
                out.writeString(name);
                out.writeU32(value);
            }
            // The options carry no count, so this closing name and value mark where the list ends.
            out.writeString(u"");
            out.writeU32(0xFFFFFFFF);
        }
        if (version >= 0x202) {
            out.writeString(u"PALETTE");
            out.writeI32(static_cast<std::int32_t>(palette.size()));
            for (const std::uint32_t colour : palette) {
                out.writeU32(colour);
            }
        }
    }

    void WriteCanvas(platform::ArchiveWriter& out, const DocumentCanvas& canvas) const {
        Tag(out, u"VIEW");
        out.writeString(canvas.viewType);
        out.writeI32(canvas.width);
        out.writeI32(canvas.height);
        // A rectangle over the whole canvas, as left, top, right, bottom.
        for (const std::int32_t side : {0, 0, canvas.width, canvas.height}) {
            out.writeI32(side);
        }
        out.writeI32(canvas.funcItems);
        for (std::int32_t item = 0; item < canvas.funcItems; ++item) {
            // Each item gets a rectangle one column wide and the full canvas height: item 1 of a
            // canvas 20 high is 1, 0, 2, 20.
            for (const std::int32_t side : {item, 0, item + 1, canvas.height}) {
                out.writeI32(side);
            }
        }
        Tag(out, u"BITMAP");
        // A canvas without area ends after its tag: neither cells nor the closing -1 of the packed
        // form follow.
        if (canvas.width == 0 || canvas.height == 0) {
            return;
        }
        // Older versions store the cells raw and without a length, so `cells` must hold exactly
        // width * height bytes for the next section to start where a reader expects it. `runs`
        // plays no part here.
        if (version < 0x206) {
            out.writeBytes(
                QByteArrayView(canvas.cells.data(), static_cast<qsizetype>(canvas.cells.size())));
            return;
        }
        std::vector<DocumentCanvas::Run> runs = canvas.runs;
        if (runs.empty()) {
            for (std::int32_t row = 0; row < canvas.height; ++row) {
                runs.push_back({.row = row, .column = 0, .count = canvas.width});
            }
        }
        for (const DocumentCanvas::Run& run : runs) {
            out.writeI32(run.row);
            out.writeI32(run.column);
            out.writeI32(run.count);
            // A run's cells are taken from their place in the full canvas, not from a packed list:
            // at width 10, row 2 and column 3 start at byte 23. `cells` must reach to the end of
            // every run.
            out.writeBytes(QByteArrayView(canvas.cells.data() + run.row * canvas.width + run.column,
                                          run.count));
        }
        // No count precedes the runs; a -1 where the next row number would stand ends them.
        out.writeI32(-1);
    }

    // The words count up from 1, as many as the version stores.
    void WriteOlderWorkBlock(platform::ArchiveWriter& out) const {
        out.writeU16(5);
        // 512 words from 0x106, 256 for 0x102 to 0x105, and 192 before that.
        const int words = version >= 0x106 ? 512 : version >= 0x102 ? 256 : 192;
        for (int word = 1; word <= words; ++word) {
            out.writeU16(static_cast<std::uint16_t>(word));
        }
        for (int byte = 0; byte < 4 * 32 + 128; ++byte) {
            out.writeU8(7);
        }
    }
};

}  // namespace compiletest
