#pragma once

// The result of a KnitCAD conversion and of each of its steps: 0 or one of
// the negative converter codes, under which the caller shows the converter
// message ("%s[%d]").
namespace compile {

enum class KnitcadStatus : int {
    Converted = 0,
    OpenFileError = -1,       // the file cannot be read, or its main program has no rows
    UnknownSection = -2,      // a section code that the code table lacks
    CompressedSection = -3,   // a compressed section stayed compressed
    YarnStartError = -6,      // a yarn start section is malformed
    DesignError = -7,         // the design section is malformed or too wide
    SubProgramError = -9,     // a sub-program cannot be kept
    AssembleError = -10,      // the main program cannot be assembled with its sub-programs
    SystemNumberError = -11,  // a knitting system outside 1 to 4
    CarrierSetError = -12,    // the carrier-set table is malformed or names no carrier 1 to 8
    CombPatError = -13,       // the comb start PAT rows cannot be built
    CombCntError = -14,       // the comb start CNT pages cannot be built
    PatBodyError = -15,       // the PAT body cannot be built within its 16-bit header
    CntPagesError = -16,      // the CNT pages cannot be built
    PrmRangesError = -17,     // more than 64 repeat ranges, or one beyond 16-bit page numbers
    YarnStopError = -18,      // a carrier move that cannot be placed or goes against the row
    SplitYarnError = -20,     // the carrier that replaces carrier 18 is above 8
    FileTypeError = -21,      // not a KnitCAD file, or one that expands beyond the limit
    OtherError = -100,        // a system whose carrier cannot be told
};

constexpr int CodeOf(KnitcadStatus status) {
    return static_cast<int>(status);
}

}  // namespace compile
