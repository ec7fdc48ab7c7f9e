#pragma once

// Emits the current page. The core does it around the parts that complete a
// page (CCompileCore::EmitPage); a row stage that closes a page asks it here.

namespace compile {

class PageEmitter {
public:
    virtual ~PageEmitter() = default;
    // Completes the current page, appends it and starts the next one; with
    // `final` it marks the last page of the part.
    virtual void EmitPage(bool final) = 0;
};

}  // namespace compile
