/*
 * Offers the machine kinds and the pull board as a settings page, and converts between a kind, a
 * count of systems and a name for callers that have no page. Both sides rest on kKinds, whose
 * index is the stored number. Kind and count are different scales: kinds 0 and 4 both have 2
 * systems, so going from kind to count and back can change the kind.
 */
#include "settings/pages/PropertyMachineType.h"

#include "language/LanguageHelper.h"
#include "settings/groups/VelmarSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringView>
#include <QVBoxLayout>

#include <array>

namespace prefsmith {

namespace {

struct MachineKind {
    int systems;
    QStringView name;
};

// Indexed by the stored kind.
constexpr std::array<MachineKind, 5> kKinds{
    {{2, u"System 2"}, {1, u"System 1+1"}, {3, u"System 3"}, {4, u"System 4"}, {2, u"System 2+2"}}};

// What an unknown stored kind reads as; reading never rewrites the store.
constexpr int kFallbackKind = 1;

bool isKnownKind(int kind) {
    return kind >= 0 && kind < static_cast<int>(kKinds.size());
}

// A stored 4 comes back as 4, a stored 7 or -1 as 1, so the result can always index kKinds.
int storedKind() {
    const int kind = GetVelmarParameters(VelmarSystem);
    return isKnownKind(kind) ? kind : kFallbackKind;
}

// Does no range check: pass only what isKnownKind accepts or storedKind returns.
const MachineKind& kindOf(int kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

QStringView countName(int systems) {
    switch (systems) {
        case 2:
            return u"System 2";
        case 3:
            return u"System 3";
        case 4:
            return u"System 4";
        default:
            return u"System 1";
    }
}

QString translated(QStringView base) {
    return CLanguageHelper::GetLangString(base.toString());
}

}  // namespace

CPropertyMachineType::CPropertyMachineType(QWidget* parent)
    : BoundPage(u"Machine Type"_qs, parent),
      m_kind(GetVelmarParameters(VelmarSystem)),
      m_pullBoardValue(GetVelmarParameters(VelmarPullBoard)),
      m_kinds(new QButtonGroup(this)),
      m_pullBoard(new QCheckBox(u"Pull Board"_qs)) {
    auto* frame = new QGroupBox;
    auto* frameLayout = new QVBoxLayout(frame);
    for (std::size_t kind = 0; kind < kKinds.size(); ++kind) {
        auto* button = new QRadioButton(kKinds[kind].name.toString());
        // The id is the index in kKinds, the same number that is kept under VelmarSystem.
        m_kinds->addButton(button, static_cast<int>(kind));
        frameLayout->addWidget(button);
    }
    frameLayout->addWidget(m_pullBoard);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addStretch(1);

    m_bindings.radios(m_kinds, m_kind);
    m_bindings.check(m_pullBoard, m_pullBoardValue);
    m_bindings.show();
    // Connected after show(), so putting up the first values does not call OnChange.
    prefsmith::PageBindings::onChange({m_kinds, m_pullBoard}, [this] { OnChange(); });
}

void CPropertyMachineType::OnInitDialog() {
    prefsmith::translateCaptions(*this);
}

bool CPropertyMachineType::OnApply() {
    SetVelmarParameters(VelmarSystem, m_kind);
    SetVelmarParameters(VelmarPullBoard, m_pullBoardValue);
    return true;
}

int CPropertyMachineType::GetSystemNumber() {
    return kindOf(storedKind()).systems;
}

// Here -1 does not stand for the stored kind; like any unknown kind it gives 1.
int CPropertyMachineType::GetSystemNumber(int kind) {
    return isKnownKind(kind) ? kindOf(kind).systems : 1;
}

// Undoes GetSystemNumber only in part: 2 gives kind 0, never 4, and a count outside 2 to 4 gives
// kind 1.
int CPropertyMachineType::GetSystem(int systems) {
    switch (systems) {
        case 2:
            return 0;
        case 3:
            return 2;
        case 4:
            return 3;
        default:
            return 1;
    }
}

// An unknown kind such as 9 is named System 2, whereas -1 goes through storedKind, which turns an
// unknown stored number into kind 1, System 1+1.
void CPropertyMachineType::GetSystemName(QString& name, int kind) {
    const int shown = kind == -1 ? storedKind() : kind;
    name = translated(isKnownKind(shown) ? kindOf(shown).name : QStringView(u"System 2"));
}

// Names the count, not the arrangement: with kind 4 stored, -1 becomes 2 systems and gives System
// 2, not System 2+2.
void CPropertyMachineType::GetSystemName4(QString& name, int systems) {
    const int count = systems == -1 ? GetSystemNumber() : systems;
    name = translated(countName(count));
}

}  // namespace prefsmith
