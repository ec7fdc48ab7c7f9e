#pragma once

#include "flatmachine/simulation/KnitReplay.h"

#include <QImage>

#include <memory>
#include <vector>

// Pages of a compiled pattern written by hand over a small PAT canvas, for
// the tests of the knitting simulation.
namespace velmartest {

using cntfile::tagPellokCntPage;
using velmar::KnitLoadStatus;
using velmar::KnitReplay;
using velmar::tagSimulateNeedle;

inline constexpr int kFront = 0;
inline constexpr int kBack = 1;
inline constexpr std::uint8_t kKnitCam = 8;
inline constexpr std::uint8_t kTransferCam = 1;
inline constexpr std::uint16_t kCode1 = 1u << 1;

// Pages a test builds over a small PAT canvas, replayed on demand. Column x
// of the canvas is needle position x + 16.
class PageSet {
public:
    explicit PageSet(int width = 8, int rows = 4) : m_pat(width, rows, QImage::Format_Indexed8) {
        m_pat.setColorCount(256);
        m_pat.fill(0);
    }

    // PAT row `row` (from 1 at the bottom) holds `code` at the columns given.
    void Paint(int row, std::initializer_list<int> columns, std::uint8_t code = 1) {
        for (const int x : columns) {
            m_pat.setPixel(x, m_pat.height() - row, code);
        }
    }

    tagPellokCntPage& AddPage(std::uint8_t rocking = 0x80, std::uint8_t racking = 0) {
        tagPellokCntPage& page = pages.emplace_back();
        page.rockingBoard = rocking;
        page.racking = racking;
        page.intarsia = tagPellokCntPage::IntarsiaNone;
        return page;
    }

    // System `system` works PAT row `row` on `bed` with cam `cam` for the
    // codes of `mask`, carried by `carriers` (a mask of carriers 1 to 8).
    static void Work(tagPellokCntPage& page, int system, int bed, std::uint8_t carriers,
                     std::uint16_t row, std::uint8_t cam = kKnitCam, std::uint16_t mask = kCode1) {
        const auto s = static_cast<std::size_t>(system - 1);
        cntfile::tagPellokCntBedHalf& half =
            bed == kFront ? page.systems[s].front : page.systems[s].back;
        half = {.patLine = row, .actionCode = cam, .selectWord0 = mask};
        page.carrierWord[s] =
            carriers != 0 ? static_cast<std::uint16_t>(carriers << 8 | 0x80) : 0x0081;
    }
    static void Transfer(tagPellokCntPage& page, int system, int bed, std::uint16_t row) {
        Work(page, system, bed, 0, row, kTransferCam);
    }

    KnitLoadStatus Load() {
        m_replay = std::make_unique<KnitReplay>(machine);
        return m_replay->LoadKnitData({pages, &m_pat, ytx}, {}).status;
    }

    const KnitReplay& Replay() const { return *m_replay; }
    // The replay of the last Load, for a window to own.
    std::unique_ptr<KnitReplay> TakeReplay() { return std::move(m_replay); }
    const velmar::tagSimulateKnitLine& Line(std::size_t line) const {
        return m_replay->Lines().at(line);
    }
    // The needle of canvas column x in a line; x may reach into the margins.
    tagSimulateNeedle At(std::size_t line, int x) const {
        return Line(line).Needles().at(static_cast<std::size_t>(x + KnitReplay::Margin));
    }

    std::vector<tagPellokCntPage> pages;
    velmar::YtxFile ytx;
    velmar::KnitReplayMachine machine{.systems = 2, .machineNeedle = 1000};

private:
    QImage m_pat;
    std::unique_ptr<KnitReplay> m_replay;
};

}  // namespace velmartest
