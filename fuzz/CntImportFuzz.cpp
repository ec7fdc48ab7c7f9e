// The CNT import over any CNT, PAT, PRM and YTX bytes: the decoder refuses
// the set or decodes it into the small bitmaps it is given, which keep their
// sizes; anything written outside them is the sanitizers' finding.
//
// Input: one byte of machine (bit 0-1: systems 1 to 4, bit 2: YTX file
// present, bit 3: brand mode), then the CNT, PAT and PRM bytes, each behind a
// 16-bit little-endian length, then the YTX bytes.

#include "flatmachine/import/CntImport.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <span>

namespace {

using vekfuzz::require;

QImage Blank(int width, int height) {
    QImage blank(width, height, QImage::Format_Indexed8);
    blank.setColorCount(256);
    blank.fill(0);
    return blank;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    if (input.empty()) {
        return 0;
    }
    const std::uint8_t machineByte = input[0];
    input = input.subspan(1);
    velmar::CntFileSetBytes files;
    files.cnt = vekfuzz::takePiece(input);
    files.pat = vekfuzz::takePiece(input);
    files.prm = vekfuzz::takePiece(input);
    if ((machineByte & 4) != 0) {
        files.ytx = cntfile::Bytes(input.begin(), input.end());
    }
    // Canvases of a few rows and needles, so that most sets reach the rows.
    constexpr int kNeedles = 24;
    constexpr int kRows = 16;
    velmar::CntImportBitmaps bitmaps{Blank(kNeedles, kRows), Blank(kNeedles, kRows),
                                     Blank(kNeedles, kRows), Blank(106, kRows)};
    const velmar::CntImportMachine machine{.systems = 1 + (machineByte & 3),
                                           .brandMode = (machineByte & 8) != 0};
    velmar::DecodeCntFileSet(files, machine, bitmaps);
    for (const QImage* bitmap : {&bitmaps.knit, &bitmaps.intarsia, &bitmaps.jacquard}) {
        require(bitmap->size() == QSize(kNeedles, kRows));
    }
    require(bitmaps.funcLine.size() == QSize(106, kRows));
    return 0;
}
