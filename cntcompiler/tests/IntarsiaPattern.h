#pragma once

#include "cntcompiler/tests/Pellok3Child.h"
#include "cntcompiler/tests/StitchColours.h"
#include "cntcompiler/tests/TestBitmap.h"
#include "cntformat/CntFile.h"
#include "cntformat/PatFile.h"
#include "cntformat/SideFiles.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <optional>
#include <vector>

// Patterns whose rows the intarsia view splits among carriers, compiled by
// the program, and what the compile wrote.
namespace pellok::test {

using Bytes = std::vector<std::uint8_t>;
using cntfile::PatLine;

inline constexpr int KnitModeColumn = 54;
inline constexpr int SubKindColumn = 55;
inline constexpr std::size_t ClosingLines = 2;  // end every PAT file

// A pattern of `needles` jersey needles whose rows are intarsia (or V-neck)
// rows of one kind, each needle's carrier painted into the intarsia view.
class IntarsiaPattern {
public:
    IntarsiaPattern(std::uint32_t needles, std::uint32_t rows, int subKind, std::uint8_t mode = 81)
        : knit(needles, rows), options(106, rows), intarsia(needles, rows) {
        for (std::uint32_t row = 0; row < rows; ++row) {
            knit.FillRow(row, Jersey);
            options.Set(KnitModeColumn, row, mode)
                .Set(SubKindColumn, row, static_cast<std::uint8_t>(subKind));
        }
    }

    // Carrier `carrier` knits needles `first` to `last` of `row`.
    IntarsiaPattern& Area(std::uint32_t row, std::uint32_t first, std::uint32_t last,
                          std::uint8_t carrier) {
        for (std::uint32_t x = first; x <= last; ++x) {
            intarsia.Set(x, row, carrier);
        }
        return *this;
    }
    IntarsiaPattern& Stand(int carrier, char side) {
        sides[carrier - 1] = side == 'L' ? 1 : 2;
        return *this;
    }

    TestBitmap knit;
    TestBitmap options;
    TestBitmap intarsia;
    QByteArray sides = QByteArray(16, '\0');
    QByteArray records;  // after the sides
};

struct Compiled {
    RunResult run;
    bool cntLeft = false;  // a CNT file stands beside the pattern, whatever the exit code
    std::optional<cntfile::CntFile> cnt;
    std::optional<cntfile::PatFile> pat;
    Bytes ytx;

    const cntfile::tagPellokCntPage& Page(int number) const {
        return cnt->pages.at(static_cast<std::size_t>(number - 1));
    }
    // The codes system `system` (from 1) of page `number` knits.
    PatLine SystemLine(int page, int system) const {
        const auto line = Page(page).systems.at(static_cast<std::size_t>(system - 1)).front.patLine;
        return line == 0 ? PatLine{} : pat->lines.at(line - 1u);
    }
    long IndexOf(const PatLine& line) const {
        const auto found = std::ranges::find(pat->lines, line);
        return found == pat->lines.end() ? -1 : found - pat->lines.begin();
    }
    // Entry `entry` of YTX record `record` (from 0), as the page writer widened it.
    std::pair<std::uint8_t, std::uint8_t> Position(std::size_t record, std::size_t entry) const {
        const std::size_t at = cntfile::YtxRecordBytes * record + 4 * entry;
        return {ytx.at(at), ytx.at(at + 2)};
    }
};

class Pellok3Intarsia : public ::testing::Test {
protected:
    Compiled Compile(const IntarsiaPattern& pattern, const QStringList& words = {}) const {
        const QDir folder(vektest::scratchFolder());
        const auto path = [&](const char* extension) {
            return folder.filePath(u"intarsia."_qs + QString::fromLatin1(extension));
        };
        for (const auto& [extension, bitmap] :
             {std::pair{"BMP", &pattern.knit}, std::pair{"OPT", &pattern.options},
              std::pair{"INA", &pattern.intarsia}}) {
            const Bytes file = bitmap->File();
            vektest::writeFile(path(extension),
                               QByteArray(reinterpret_cast<const char*>(file.data()),
                                          static_cast<qsizetype>(file.size())));
        }
        vektest::writeFile(path("YSY"), pattern.sides + pattern.records);
        Compiled compiled;
        compiled.run =
            RunPellok3(QStringList{u"LANGUAGE=english"_qs, u"FILE="_qs + path("BMP")} + words);
        const auto bytes = [&](const char* extension) {
            const QByteArray read = vektest::readFile(path(extension));
            return Bytes(read.begin(), read.end());
        };
        compiled.cntLeft = QFile::exists(path("CNT"));
        if (compiled.run.exitCode == 0) {
            compiled.cnt = cntfile::ReadCntFile(bytes("CNT"));
            compiled.pat = cntfile::ReadPatFile(bytes("PAT"));
            if (QFile::exists(path("YTX"))) {
                compiled.ytx = bytes("YTX");
            }
        }
        return compiled;
    }
};

}  // namespace pellok::test
