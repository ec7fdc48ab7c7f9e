#pragma once

#include <array>
#include <cstdint>
#include <span>
#include "platform/support/Export.h"

// One page of a KnitCAD program, one carriage pass, as the row conversion
// reads it. The fields are those of the page bytes; systems 1 and 2 come
// from its first two records, system 3 from a third one, system 4 is never
// set.
namespace compile {

inline constexpr int KnitcadSystems = 4;

struct KnitcadBedFields {
    std::uint8_t CodeByte = 0;  // cam selection in bits 0-5, PAT line offset in bit 6
    std::uint8_t ValueB = 0;    // select word 1
    std::uint8_t ValueA = 0;    // select word 0
    std::uint8_t CamMode = 0;   // 0 to 3
    std::int8_t CourseStep = 0;
};

struct KnitcadSystemFields {
    KnitcadBedFields front;
    KnitcadBedFields back;
    std::uint8_t YarnMode = 0;   // 1 knits no carrier of its own
    std::uint8_t SideShift = 0;  // 1 the back offset follows the racking, 2 the front one
    std::uint8_t ShiftKeep = 0;  // 1 to 3: keep the previous offsets
    bool Value19Flags = false;
    bool Value13Flags = false;
};

struct KnitcadRowRecord {
    std::uint8_t SubProgramCall = 0;
    std::uint8_t CarrierSet = 0;
    std::uint8_t RepeatIndex = 0;
    std::uint16_t RepeatLength = 0;
    bool ParkCarriers = false;
    bool UnionFlag = false;
    std::uint16_t CourseReset1 = 0;
    std::uint16_t CourseReset2 = 0;
    std::uint8_t RackAmount = 0;
    std::uint8_t RackHalf = 0;
    std::uint8_t RackDir = 0;
    bool RackZero = false;
    bool RackEnable = false;
    std::uint8_t RackAux1 = 0;
    std::uint8_t RackAux2 = 0;
    std::uint8_t DensityNumber = 0;
    std::uint8_t Value5 = 0;
    std::uint8_t Value20 = 0;
    std::uint8_t Value14 = 0;
    std::uint8_t Mode1 = 0;
    std::uint8_t Value17Class = 0;
    std::uint8_t Value15Hi = 0;
    std::uint8_t Value8Lo = 0;
    std::uint8_t Value19Lo = 0;
    std::uint8_t Value13Class = 0;
    std::uint8_t Yarn18Mark = 0;
    std::uint8_t Flags2 = 0;
    std::uint8_t Flags15 = 0;
    std::uint8_t Flags14 = 0;  // bits 1 and 2 in place
    bool Flag18 = false;
    bool Flag14b = false;
    bool Flag1 = false;
    std::array<KnitcadSystemFields, KnitcadSystems> systems{};

    std::uint32_t Sequence = 0;    // position in machine order, from 1
    std::uint16_t PageNumber = 0;  // within its program, from 1
    std::uint16_t Program = 0;     // 0 the main program, else the sub-program

    KnitcadSystemFields& System(int s) { return systems[static_cast<std::size_t>(s - 1)]; }
    const KnitcadSystemFields& System(int s) const {
        return systems[static_cast<std::size_t>(s - 1)];
    }
    // The carriage moves right on odd sequence numbers.
    bool MovesRight() const { return Sequence % 2 == 1; }
    // Carrier 18's replacement starts on the first such row.
    bool StartsYarn18() const { return Yarn18Mark == 1; }
};

// Decodes the bytes of one page; bytes that the page does not hold read 0.
VEK_EXPORT KnitcadRowRecord DecodeKnitcadPage(std::span<const std::uint8_t> page);

}  // namespace compile
