#pragma once

// The editor's main window with its pattern documents, made as the program
// makes them, for tests that drive it as a user would.
#include "app/document/ApplicationProfile.h"
#include "app/document/MachineChoice.h"
#include "app/document/TarvexDoc.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PatternDocuments.h"
#include "app/views/PicView.h"
#include "drawing/tools/Sketchkit.h"
#include "machinebase/MachineKinds.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tarvex {

// The code the pencil tests draw with.
inline constexpr std::uint8_t kDrawnCode = 5;

// New patterns are made for the flat machine without asking for it.
class EditorWindowTest : public StartedStore {
protected:
    void SetUp() override {
        SetVelmarParameters(VelmarShapeSelect, 0);
        StoreMachineChoice(m_profile,
                           {QDir(vektest::programFolder()).filePath(u"Velmar.so"_qs),
                            u"MV-60 3S"_qs, kFlatMachine},
                           true);
        m_documents.attach(m_frame);
        m_frame.resize(1200, 900);
        m_frame.show();
    }

    // File > New: a pattern for the flat machine, the active document.
    CTarvexDoc& NewPattern() {
        m_frame.action(command::New)->trigger();
        CTarvexDoc* document = m_documents.activeDocument();
        EXPECT_NE(document, nullptr);
        return *document;
    }

    CPicView& ActiveView() {
        CTarvexDoc* document = m_documents.activeDocument();
        EXPECT_NE(document, nullptr);
        return *document->GetActivePicView();
    }

    // A new pattern, zoomed so that cells are easy to hit, with the pencil
    // drawing colour `code`.
    CTarvexDoc& NewPencilPattern(std::uint8_t code) {
        m_frame.action(command::New)->trigger();
        EXPECT_EQ(m_documents.documents().size(), 1u);
        CTarvexDoc& made = *m_documents.activeDocument();
        CPicView& view = ActiveView();
        view.OnZoom(8);
        view.ScrollToPosition({0, 0});
        sketchkit::DrawObjPropTag properties = made.GetDrawObjProp();
        properties.colourIndex = code;
        made.GetItemColor(code, properties.colour);
        made.SetDrawObjProp(properties);
        view.SetSketchkit(sketchkit::kShapePencil, true, false, false);
        return made;
    }

    // Drags the pencil across `cells` of the active view.
    void DrawAcross(const std::vector<QPoint>& cells) {
        CPicView& view = ActiveView();
        const auto send = [&](QEvent::Type type, QPoint cell, Qt::MouseButtons held) {
            const QPointF client = view.DocToClient(cell) + QPoint(2, 2);
            QMouseEvent event(type, client, view.viewport()->mapToGlobal(client), Qt::LeftButton,
                              held, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
        };
        send(QEvent::MouseButtonPress, cells.front(), Qt::LeftButton);
        for (const QPoint cell : cells) {
            send(QEvent::MouseMove, cell, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, cells.back(), Qt::NoButton);
    }

    void CloseAll() {
        m_frame.mdiArea().closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static std::uint8_t Code(CTarvexDoc& document, QPoint cell) {
        return static_cast<std::uint8_t>(document.GetCanvas(0)->pixelIndex(cell));
    }

    ApplicationProfile m_profile{registry()};
    PatternDocuments m_documents{m_profile, vektest::programFolder()};
    MainFrame m_frame{m_documents};
};

}  // namespace tarvex
