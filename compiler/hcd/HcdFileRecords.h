#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The records the HCD calls take and fill besides the part buffers.
namespace compile {

// Build options; only the keep flag is read.
struct tagBuildHcdInfo {
    // Non-zero keeps the sectioned work parameters (slot 17) in the file.
    std::uint32_t keepSectioned = 0;
};

// The header of a file as its summary call hands it out.
struct tagHcdSummaryInfo {
    std::uint32_t version = 0;
    std::uint16_t modificationCount = 0;
    std::array<QString, 5> texts;
    std::uint32_t creationDate = 0;   // yyyymmdd
    std::uint32_t creationTime = 0;   // hhmmss
    std::uint32_t lastWriteDate = 0;  // yyyymmdd
    std::uint32_t lastWriteTime = 0;  // hhmmss
    std::uint32_t knittingSystems = 0;
    std::uint32_t value612 = 0;
    std::uint32_t cntPageCount = 0;
    std::uint32_t value620 = 0;
    std::uint32_t firstPatWord = 0;
    std::uint32_t secondPatWord = 0;
    std::uint32_t value632 = 0;
    std::uint32_t value636 = 0;
    std::uint32_t value640 = 0;
    std::uint32_t high644 = 0;
    std::uint32_t low644 = 0;
};

// New header texts 3, 4 and 5; an empty text leaves its field as it is.
struct tagHcdModifyInfo {
    QString text3;
    QString text4;
    QString text5;
};

}  // namespace compile
