#pragma once

#include "platform/support/Export.h"

#include <stdexcept>

namespace compile {

// The transfer service could not be reached or the call could not be made,
// or a reply lacks a field every reply has. The caller may try another
// address. The text names the step that failed, never what was sent.
class VEK_EXPORT CTransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace compile
