#pragma once

#include <QString>

#include <functional>

// Where a conversion reports how far it is and what it reads: the caller's
// progress function and a sink for the diagnostic lines, each optional.
namespace compile {

using KnitcadDiagnostics = std::function<void(const QString& line)>;

struct KnitcadReport {
    void (*progress)(int percent) = nullptr;
    KnitcadDiagnostics diagnostics;

    void Progress(int percent) const {
        if (progress != nullptr) {
            progress(percent);
        }
    }
    void Line(const QString& line) const {
        if (diagnostics) {
            diagnostics(line);
        }
    }
};

}  // namespace compile
