/*
 * Builds the process-wide library object and the MIME names under which Qt exposes registered
 * Windows clipboard formats.
 */
#include "drawing/clipboard/SketchkitApp.h"

namespace sketchkit {
namespace {

QString namedClipboardFormat(const QString& name) {
    return u"application/x-qt-windows-mime;value=\"%1\""_qs.arg(name);
}

}  // namespace

CSketchkitApp& CSketchkitApp::instance() {
    // C++ runs this initialisation once, even when threads race to it.
    static CSketchkitApp app;
    return app;
}

CSketchkitApp::CSketchkitApp()
    : m_nativeFormat(namedClipboardFormat(u"QuorvelSketchkit"_qs)),
      m_descriptorFormat(namedClipboardFormat(u"Sketchkit Object Descriptor"_qs)) {}

}  // namespace sketchkit
