#pragma once

#include "cntcompiler/engine/CntEngine.h"
#include "cntcompiler/tests/TestBitmap.h"
#include "cntformat/CntRecords.h"
#include "cntformat/PatFile.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

// One compile's engine over in-memory CNT, YTX and PAT files, with an option
// bitmap of all zeros that a test may paint before it runs the engine.
namespace pellok::test {

using Bytes = std::vector<std::uint8_t>;

// A packed PAT line with one code per needle.
inline Bytes Line(std::initializer_list<std::uint8_t> codes) {
    return cntfile::EncodePatLine(std::vector<std::uint8_t>(codes));
}

class EngineFixture : public ::testing::Test {
protected:
    static constexpr int Row = 3;

    EngineFixture() {
        state.currentRow = Row;
        NextRowRequest(state.rowRequest, Row, 0);
        for (auto* device : {&cntDevice, &ytxDevice, &patDevice}) {
            EXPECT_TRUE(device->open(QIODevice::ReadWrite));
        }
        state.cntFile = &cntDevice;
        state.ytxFile = &ytxDevice;
        state.patFile = &patDevice;
        RefreshOptions();
    }

    // Call after painting `options`.
    void RefreshOptions() {
        packed = options.Packed();
        state.optionBitmap = &*packed;
    }

    tagCntColorAction& Action(std::uint8_t colour) { return state.colourActions[colour]; }
    tagCntSystemEntry& System(int system) { return state.rowRequest.System(system); }

    // A system already holding another line's front knitting.
    void Occupy(int system, std::uint16_t line) {
        System(system).frontLine = line;
        System(system).backLine = line;
        System(system).frontState = 1;
        System(system).frontKnitMask = 0x0002;
    }

    // The CNT file stops taking bytes, so every page write fails.
    void RefuseWrites() {
        cntDevice.close();
        EXPECT_TRUE(cntDevice.open(QIODevice::ReadOnly));
    }

    // Every line stored from now on is refused, as the line that finds the
    // PAT file refusing its bytes is.
    void RefusePatLines() { state.patFile = nullptr; }

    int PagesWritten() const { return static_cast<int>(cnt.size() / 128); }

    cntfile::tagPellokCntPage Page(int number) const {
        cntfile::CntRecord page{};
        const auto at = static_cast<qsizetype>(128 * (number - 1));
        EXPECT_GE(cnt.size(), at + 128);
        if (cnt.size() >= at + 128) {
            std::copy_n(cnt.constData() + at, 128, page.begin());
        }
        return cntfile::tagPellokCntPage::FromBytes(page);
    }

    // The PAT file's bytes, with the lines stored so far written to it.
    const QByteArray& WrittenPat() {
        EXPECT_TRUE(engine.Assignment().WriteStoredLines());
        return pat;
    }

    // How many PAT lines of `width` needles the PAT file holds.
    int PatLinesWritten(int width) {
        const auto bytes = static_cast<int>(LineAssignment::PackedBytes(width));
        return bytes == 0 ? 0 : static_cast<int>(WrittenPat().size()) / bytes;
    }

    // The codes of PAT line `number` (from 1).
    Bytes PatLine(int number, int width) {
        const QByteArray& file = WrittenPat();
        const auto bytes = LineAssignment::PackedBytes(width);
        const auto at = bytes * static_cast<std::size_t>(number - 1);
        EXPECT_GE(static_cast<std::size_t>(file.size()), at + bytes);
        if (static_cast<std::size_t>(file.size()) < at + bytes) {
            return {};
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(file.constData()) + at;
        return cntfile::DecodePatLine(std::span(data, bytes), static_cast<std::size_t>(width));
    }

    std::vector<Bytes> PatLines(int width) {
        std::vector<Bytes> lines;
        for (int number = 1; number <= PatLinesWritten(width); ++number) {
            lines.push_back(PatLine(number, width));
        }
        return lines;
    }

    // The files outlive the engine, which may still be writing to them.
    QByteArray cnt;
    QByteArray ytx;
    QByteArray pat;
    QBuffer cntDevice{&cnt};
    QBuffer ytxDevice{&ytx};
    QBuffer patDevice{&pat};
    CompileSettings settings;
    CompileState state{settings, false};
    CCntEngine engine{state};
    TestBitmap options{110, 8};
    std::optional<PackedBitmap> packed;
};

}  // namespace pellok::test
