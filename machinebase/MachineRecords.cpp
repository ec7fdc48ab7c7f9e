#include "machinebase/MachineRecords.h"

#include <QWidget>

namespace stitchbed {

// Out of line, so that the header needs no complete QWidget.
tagPageParam::tagPageParam() = default;
tagPageParam::~tagPageParam() = default;
tagPageParam::tagPageParam(tagPageParam&&) noexcept = default;
tagPageParam& tagPageParam::operator=(tagPageParam&&) noexcept = default;

}  // namespace stitchbed
