#pragma once

#include "drawing/undo/UndoManager.h"
#include "platform/support/Export.h"

#include <QString>

namespace sketchkit {

// The drawing library's one object per process, made on first use: it keeps
// the undo queues of every document and names the library's two clipboard
// formats. The formats keep their registered
// names inside Qt's MIME type for named clipboard formats, so that the same
// data is found under the same name wherever Qt carries it.
class VEK_EXPORT CSketchkitApp {
public:
    static CSketchkitApp& instance();

    CSketchkitApp(const CSketchkitApp&) = delete;
    CSketchkitApp& operator=(const CSketchkitApp&) = delete;

    // "QuorvelSketchkit": the library's own data, written and read.
    const QString& GetNativeFormat() const { return m_nativeFormat; }
    // "Sketchkit Object Descriptor": an object's extent and pick point, only read.
    const QString& GetDescriptorFormat() const { return m_descriptorFormat; }

    CUndoManager& GetUndoManager() { return m_undoManager; }

private:
    CSketchkitApp();

    QString m_nativeFormat;
    QString m_descriptorFormat;
    CUndoManager m_undoManager;
};

}  // namespace sketchkit
