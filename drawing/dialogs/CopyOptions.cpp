/*
 * Moves the copy tools' options between plain structs and the stored tool parameters, which are
 * addressed by a small integer key within each tool's group. Load takes the values as stored,
 * except that the line angle is wrapped into one turn. Check refuses a count below 1 and names its
 * field, and Save writes without checking, so a caller that needs valid counts must run Check
 * first.
 */
#include "drawing/dialogs/CopyOptions.h"

#include "drawing/dialogs/ToolSettingKeys.h"
#include "settings/groups/DrawingToolSettings.h"
#include "utility/geometry/Angles.h"

namespace sketchkit {
namespace {

// LineCopy keys.
constexpr int kLineDirection = 0;
constexpr int kAngle = 1;
constexpr int kLineNumber = 2;

// MatrixCopy keys.
constexpr int kMatrixDirection = 0;
constexpr int kHorz = 1;
constexpr int kVert = 2;

const QString kInputNumber = u"please input number"_qs;

// 0 to 359, also for a negative angle.
int wrappedAngle(int angle) {
    // The % operator keeps the sign of its left operand, hence the added turn: -30 stays -30,
    // becomes 330 and remains 330, while 450 becomes 90, then 450, and ends at 90.
    return (angle % handykit::kFullTurn + handykit::kFullTurn) % handykit::kFullTurn;
}

}  // namespace

LineCopyOptions LineCopyOptions::Load() {
    return {.direction = GetLineCopyParameters(kLineDirection),
            .angle = wrappedAngle(GetLineCopyParameters(kAngle)),
            .number = GetLineCopyParameters(kLineNumber)};
}

std::optional<Refusal<LineCopyOptions::Field>> LineCopyOptions::Check() const {
    if (number <= 0) {
        return Refusal<Field>{Field::Number, kInputNumber};
    }
    return std::nullopt;
}

void LineCopyOptions::Save() const {
    SetLineCopyParameters(kLineDirection, direction);
    // The angle is stored unwrapped; Load brings it into range.
    SetLineCopyParameters(kAngle, angle);
    SetLineCopyParameters(kLineNumber, number);
}

MatrixCopyOptions MatrixCopyOptions::Load() {
    return {.direction = GetMatrixCopyParameters(kMatrixDirection),
            .horz = GetMatrixCopyParameters(kHorz),
            .vert = GetMatrixCopyParameters(kVert)};
}

std::optional<Refusal<MatrixCopyOptions::Field>> MatrixCopyOptions::Check() const {
    // Only the first bad count is reported, so with both at 0 the refusal names Horz.
    if (horz <= 0) {
        return Refusal<Field>{Field::Horz, kInputNumber};
    }
    if (vert <= 0) {
        return Refusal<Field>{Field::Vert, kInputNumber};
    }
    return std::nullopt;
}

void MatrixCopyOptions::Save() const {
    SetMatrixCopyParameters(kMatrixDirection, direction);
    SetMatrixCopyParameters(kHorz, horz);
    SetMatrixCopyParameters(kVert, vert);
}

BatchCopyOptions BatchCopyOptions::Load() {
    return {.number = GetBatchCopyParameters(kBatchNumber),
            .times = GetBatchCopyParameters(kBatchTimes)};
}

std::optional<Refusal<BatchCopyOptions::Field>> BatchCopyOptions::Check() const {
    if (number <= 0) {
        return Refusal<Field>{Field::Number, kInputNumber};
    }
    return std::nullopt;
}

void BatchCopyOptions::Save() const {
    // Only the number is written; the stored times stay as they are.
    SetBatchCopyParameters(kBatchNumber, number);
}

}  // namespace sketchkit
