// A small machine plug-in for the end-to-end tests: it answers through the
// machine-type interface the way a real machine plug-in does, from a fixed
// table in place of a machine database.

#include "machinebase/StitchbedExports.h"
#include "machinebase/StitchbedType.h"
#include "platform/folders/Folders.h"

#include <QRgb>
#include <QWidget>

#include <array>
#include <new>

namespace probe {

using namespace stitchbed;

namespace {

const QString kFactory = QStringLiteral("Probe Works");
constexpr int kFactoryId = 7;

struct MachineRow {
    int id;
    const char16_t* name;
};
// The order matters: InitMachineId() without a name takes the first row, so the table must not be
// empty. Ids must not be negative, since the constructor reads a negative id as "no machine bound
// yet".
constexpr std::array<MachineRow, 2> kMachines{{{1, u"Probe One"}, {2, u"Probe Two"}}};

// Only its address is used: it lies inside this library, so the platform calls can tell from it
// which module and folder the code was loaded from.
const char insideThisPlugin = 0;

// `fill` is an index into the grey colour table set here, not a colour: 1 gives pixels of index 1,
// shown as qRgb(1, 1, 1).
std::unique_ptr<QImage> indexedBitmap(QSize size, std::uint8_t fill) {
    auto bitmap = std::make_unique<QImage>(size, QImage::Format_Indexed8);
    QList<QRgb> colors(256);
    for (int i = 0; i < colors.size(); ++i) {
        colors[i] = qRgb(i, i, i);
    }
    bitmap->setColorTable(colors);
    bitmap->fill(fill);
    return bitmap;
}

std::unique_ptr<CanvasInfoTag> canvas(const QString& viewType, QSize size, std::uint8_t fill) {
    auto result = std::make_unique<CanvasInfoTag>();
    result->strViewType = viewType;
    result->szCanvas = size;
    result->rcData = {0, 0, size.width(), size.height()};
    result->pBitmap = indexedBitmap(size, fill);
    return result;
}

}  // namespace

// The constructor settles the ids, the canvases and the work page; the tool bars, colour bars and
// colour items are built when first asked for. The list getters hand out pointers to the object's
// own members, so these end with the object.
class CProbeType : public CStitchbedType {
public:
    CProbeType(const QString& factoryName, const QString& machineName) {
        m_strDllPath = platform::moduleFolder(&insideThisPlugin);
        // For another factory the ids keep the base's -1 and no canvas or page is made, but the
        // folder set above is already known.
        if (factoryName.compare(kFactory, Qt::CaseInsensitive) != 0) {
            return;
        }
        m_nFactoryId = kFactoryId;
        if (!machineName.isEmpty()) {
            InitMachineId(machineName);
        }
        // Reached with no id when the name was empty or matched no row: "No Such Machine" leaves
        // -1 and so ends as machine 1.
        if (m_nMachineId < 0) {
            InitMachineId();
        }
        InitCanvasList();

        tagPageParam page;
        page.strPageName = QStringLiteral("Probe Page");
        page.strWorkName = QStringLiteral("Probe Work");
        page.pPageClass = &QWidget::staticMetaObject;
        // Qt needs a QApplication before any widget is made, so creating an object for the known
        // factory needs one too.
        page.pPage = std::make_unique<QWidget>();
        m_workPages.push_back(std::move(page));
    }

    bool HasWorkPage(const QString& page) override {
        for (const tagPageParam& entry : m_workPages) {
            if (entry.pPage && entry.strPageName.compare(page, Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    int GetMachineType() override { return 9; }

    platform::ModuleHandle GetMachineHinstance() override {
        return platform::ModuleHandle::containing(&insideThisPlugin);
    }

    QString GetMachineName() override {
        for (const MachineRow& row : kMachines) {
            if (row.id == m_nMachineId) {
                return QString::fromUtf16(row.name);
            }
        }
        return {};
    }

    QString GetFactoryName() override { return kFactory; }

    // Built once, on the first call; an empty list is the sign that it is still to be built, so
    // later calls return the same bar.
    ToolBarList* GetCustomToolBarList() override {
        if (m_toolBars.empty()) {
            auto bar = std::make_unique<ToolBarInfoTag>();
            bar->strViewType = QStringLiteral("VIEW_TYPE_ALL");
            bar->strCaption = QStringLiteral("Probe Tools");
            bar->nCount = 2;
            bar->strTips[0] = QStringLiteral("First");
            bar->strTips[1] = QStringLiteral("Second");
            m_toolBars.push_back(std::move(bar));
        }
        return &m_toolBars;
    }

    ColorBarList* GetColorBarList() override {
        if (m_colorBars.empty()) {
            auto bar = std::make_unique<ColorBarInfoTag>();
            bar->strViewType = QStringLiteral("VIEW_TYPE_KNIT");
            bar->strName = QStringLiteral("Probe Colours");
            bar->nCount = 2;
            bar->nSelection = 1;
            bar->byColors[0] = 1;
            bar->byColors[1] = 9;
            m_colorBars.push_back(std::move(bar));
        }
        return &m_colorBars;
    }

    // The view type is ignored: each view gets the same single entry, keyed by its own index, 9.
    ColorItemMap* GetColorItemDefMap(const QString&) override {
        if (m_colorItems.empty()) {
            auto item = std::make_unique<ColorItemDefineTag>();
            item->byIndex = 9;
            item->strName = QStringLiteral("Probe Colour");
            item->clrValue = qRgb(10, 20, 30);
            // Reading the index beside the move is sound: std::move is only a cast here, and the
            // item stays at its address when its pointer changes hands.
            m_colorItems.emplace(item->byIndex, std::move(item));
        }
        return &m_colorItems;
    }

    bool OriginIsTop() override { return false; }

protected:
    // Clearing first lets a second call replace the canvases instead of doubling them. The knit
    // canvas goes in first, where callers find it with front().
    void InitCanvasList() override {
        m_canvases.clear();
        m_canvases.push_back(canvas(QStringLiteral("VIEW_TYPE_KNIT"), {40, 30}, 1));
        m_canvases.push_back(canvas(QStringLiteral("VIEW_TYPE_FUNC_LINE"), {12, 30}, 0));
    }

    // Without a match the id is left as it was, which is how the constructor knows to fall back.
    void InitMachineId(const QString& machineName) override {
        for (const MachineRow& row : kMachines) {
            if (machineName.compare(QString::fromUtf16(row.name), Qt::CaseInsensitive) == 0) {
                m_nMachineId = row.id;
                return;
            }
        }
    }

    void InitMachineId() override { m_nMachineId = kMachines.front().id; }
};

}  // namespace probe

stitchbed::CStitchbedType* CreateStitchbed(const QString& factoryName) {
    return CreateStitchbed2(factoryName, QString());
}

stitchbed::CStitchbedType* CreateStitchbed2(const QString& factoryName,
                                            const QString& machineName) {
    // A failed allocation reaches the caller as null rather than as an exception crossing the
    // library's border; other exceptions still pass.
    try {
        return new probe::CProbeType(factoryName, machineName);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Deleting here pairs with the `new` in CreateStitchbed2 inside the same library. Null is accepted
// and does nothing.
void FreeStitchbed(stitchbed::CStitchbedType* machine) {
    delete machine;
}
