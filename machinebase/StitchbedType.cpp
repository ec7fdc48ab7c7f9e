#include "machinebase/StitchbedType.h"

#include <QRgb>
#include <QWidget>

namespace stitchbed {
namespace {

const platform::ModuleHandle& stitchbedModule() {
    static const char insideThisLibrary = 0;
    static const platform::ModuleHandle module =
        platform::ModuleHandle::containing(&insideThisLibrary);
    return module;
}

void addDefaultColorItems(ColorItemMap& items) {
    const QRgb colors[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0),
                           qRgb(0, 0, 255)};
    std::uint8_t index = 0;
    for (const QRgb color : colors) {
        auto item = std::make_unique<ColorItemDefineTag>();
        item->byIndex = index;
        item->clrValue = color;
        items.emplace(index++, std::move(item));
    }
}

}  // namespace

CStitchbedType::CStitchbedType() = default;

CStitchbedType::~CStitchbedType() {
    // Torn down in this order (not member order): canvases with their
    // bitmaps, tool bars, colour bars, colour items, then the work pages.
    for (auto& canvas : m_canvases) {
        if (canvas) {
            canvas->pBitmap.reset();
        }
        canvas.reset();
    }
    m_canvases.clear();
    m_toolBars.clear();
    m_colorBars.clear();
    m_colorItems.clear();
    for (auto& page : m_workPages) {
        page.pPage.reset();
    }
    m_workPages.clear();
    m_pConnection = nullptr;
}

bool CStitchbedType::HasWorkPage(const QString&) {
    return false;
}

int CStitchbedType::GetMachineType() {
    return 0;
}

int CStitchbedType::GetMachineDetail() {
    return 0;
}

platform::ModuleHandle CStitchbedType::GetMachineHinstance() {
    return stitchbedModule();
}

int CStitchbedType::GetFileNameLength() {
    return 8;
}

QString CStitchbedType::GetMachineName() {
    return QStringLiteral("test machine");
}

QString CStitchbedType::GetFactoryName() {
    return QStringLiteral("test Factory");
}

QWidget* CStitchbedType::GetMachineInfo(int, const QString&, platform::Rect, QWidget*,
                                        QString& info) {
    info = QStringLiteral("test machine info");
    return nullptr;
}

void CStitchbedType::SetMachineInfo(QWidget*) {}

ToolBarList* CStitchbedType::GetCustomToolBarList() {
    return &m_toolBars;
}

void CStitchbedType::ExecCustomToolBar(std::uint32_t, std::uint32_t, const QString&, QWidget*,
                                       QToolBar&) {}

ColorBarList* CStitchbedType::GetColorBarList() {
    return &m_colorBars;
}

CanvasList* CStitchbedType::GetCanvasList() {
    return &m_canvases;
}

ColorItemMap* CStitchbedType::GetColorItemDefMap(const QString&) {
    if (m_colorItems.empty()) {
        addDefaultColorItems(m_colorItems);
    }
    return &m_colorItems;
}

const QMetaObject* CStitchbedType::GetActionViewClass() {
    return nullptr;
}

AttachViewFunc CStitchbedType::GetAttachViewFunc(const QString&) {
    return nullptr;
}

bool CStitchbedType::CompileCanvas(const QString& compileName) {
    m_strCompileName = compileName;
    return true;
}

bool CStitchbedType::CompileAction(const QString&, CBaseActionView*) {
    return false;
}

QString CStitchbedType::GetImportFilter() {
    return {};
}

bool CStitchbedType::ImportFile(const QString&, std::list<BitmapInfoTag>&) {
    return false;
}

bool CStitchbedType::ImportAction(const QString&) {
    return true;
}

bool CStitchbedType::StetchCanvas(const QString&, QPoint, QSize) {
    return false;
}

QWidget* CStitchbedType::GetActionColorBar(const QString&, QWidget*, platform::Rect) {
    return nullptr;
}

void CStitchbedType::GetCurPtInfo(QPoint, int, QString&) {}

QMenu* CStitchbedType::GetFuncLineMenu(const QString&, const QString&, std::uint32_t) {
    return nullptr;
}

int CStitchbedType::GetFuncOwnerId(const QString&, int, int, int&, int&) {
    return 0;
}

int CStitchbedType::GetFuncLineCaption(const QString&, int, int, QString&, int&, int&) {
    return 0;
}

void CStitchbedType::GetMachineMenu(std::uint32_t& menuId, std::uint32_t& toolBarId,
                                    std::uint32_t& bitmapId) {
    menuId = 0;
    toolBarId = 0;
    bitmapId = 0;
}

void CStitchbedType::ModifyToolBar(QToolBar&) {}

bool CStitchbedType::ExecMachineMenu(std::uint32_t, QWidget*, const QString&, QToolBar&) {
    return false;
}

void CStitchbedType::UpdateMachineMenu(std::uint32_t, QAction*) {}

bool CStitchbedType::ExecMachineMenuComboBox(std::uint32_t, QWidget*, const QString&, QToolBar&) {
    return false;
}

const QMetaObject* CStitchbedType::GetActionPageClass() {
    return nullptr;
}

bool CStitchbedType::OriginIsTop() {
    return true;
}

bool CStitchbedType::HasFuncView() {
    return false;
}

bool CStitchbedType::ExecAccelKey(std::uint32_t, std::uint32_t, QWidget*, const QString&,
                                  QToolBar&) {
    return false;
}

QImage CStitchbedType::GetMainPatternBitmap(const QString&) {
    return {};
}

QImage CStitchbedType::GetThumbImage(std::uint32_t&, std::uint32_t&) {
    return {};
}

int CStitchbedType::GetFuncIndIndex() {
    return 0;
}

void CStitchbedType::ModifyMachineMenu(QMenu&) {}

void CStitchbedType::OnLButtonDblClk(int, std::uint32_t, QPoint) {}

void CStitchbedType::SetCurrentColor(std::uint8_t) {}

int CStitchbedType::GetYarnDirection(QPoint, int) {
    return 0;
}

bool CStitchbedType::DoSendMachineFilesToRemovableDisk(QWidget*, const QString&, const QString&) {
    return true;
}

bool CStitchbedType::DoSendAllFilesToRemovableDisk(QWidget*, const QString&, const QString&) {
    return true;
}

void CStitchbedType::FillFuncLine(CanvasInfoTag*, bool) {}

void CStitchbedType::InitCanvasList() {}

void CStitchbedType::InitMachineId(const QString&) {}

void CStitchbedType::InitMachineId() {}

void CStitchbedType::DoCopyFuncLine(std::uint8_t*, int, int) {}

}  // namespace stitchbed
