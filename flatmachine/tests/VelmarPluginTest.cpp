// The flat-machine plug-in as the editor meets it: loaded from the program
// folder by the library name a document stores, its objects made by its
// factory exports and freed by the plug-in itself.

#include "machinebase/StitchbedExports.h"
#include "machinebase/StitchbedType.h"
#include "platform/plugin/PluginLibrary.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using namespace stitchbed;

class VelmarPlugin : public StartedStore {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_library.loadFromFolder(vektest::programFolder(), u"Velmar.dll"_qs))
            << m_library.errorString().toStdString();
        m_create = m_library.resolve<CreateStitchbedFn>(kCreateStitchbed);
        m_create2 = m_library.resolve<CreateStitchbed2Fn>(kCreateStitchbed2);
        m_free = m_library.resolve<FreeStitchbedFn>(kFreeStitchbed);
        ASSERT_TRUE(m_create && m_create2 && m_free);
        ASSERT_EQ(platform::ModuleHandle::containing(reinterpret_cast<const void*>(m_free)),
                  m_library.module());
    }

    MachineTypePtr Create(const QString& factory) const { return {m_create(factory), m_free}; }
    MachineTypePtr Create(const QString& factory, const QString& machine) const {
        return {m_create2(factory, machine), m_free};
    }

    platform::PluginLibrary m_library;  // declared first: outlives every object it made
    CreateStitchbedFn m_create = nullptr;
    CreateStitchbed2Fn m_create2 = nullptr;
    FreeStitchbedFn m_free = nullptr;
};

TEST_F(VelmarPlugin, TwoDocumentsMachinesAnswerEachForItsOwn) {
    SetVelmarParameters(VelmarSystem, 4);
    SetVelmarParameters(VelmarPullBoard, 0);

    const MachineTypePtr wide = Create(u"Morvalt"_qs, u"MV-80 4S"_qs);
    const MachineTypePtr narrow = Create(u"莫尔瓦特"_qs, u"mv-52 3s"_qs);
    ASSERT_TRUE(wide && narrow);

    EXPECT_EQ(wide->GetMachineName(), u"MV-80 4S"_qs);
    EXPECT_EQ(narrow->GetMachineName(), u"MV-52 3S"_qs);
    EXPECT_EQ(wide->GetFactoryId(), 10);
    EXPECT_EQ(narrow->GetFactoryId(), 10);
    for (CStitchbedType* machine : {wide.get(), narrow.get()}) {
        EXPECT_EQ(machine->GetMachineType(), 2);
        EXPECT_EQ(machine->GetFileNameLength(), 8);
        EXPECT_EQ(machine->GetFuncIndIndex(), 15);
        EXPECT_FALSE(machine->OriginIsTop());
        EXPECT_TRUE(machine->HasFuncView());
        EXPECT_EQ(machine->GetMachineHinstance(), m_library.module());
        EXPECT_EQ(machine->GetFactoryName(), u"Morvalt"_qs);
    }
    // Looking machines up leaves the settings' defaults as they were.
    EXPECT_EQ(GetVelmarParameters(VelmarSystem), 4);
    EXPECT_EQ(GetVelmarParameters(VelmarPullBoard), 0);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(VelmarPlugin, UnknownNamesFallBackOrLeaveAProbeWithoutFactory) {
    const MachineTypePtr fallback = Create(u"morvalt"_qs, u"No Such Model"_qs);
    EXPECT_EQ(fallback->GetMachineName(), u"MV-52 3S"_qs);  // the factory's first

    const MachineTypePtr first = Create(u"Morvalt"_qs);
    EXPECT_EQ(first->GetMachineId(), fallback->GetMachineId());

    const MachineTypePtr probe = Create(u"No Such Factory"_qs);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->GetFactoryId(), -1);
    EXPECT_EQ(probe->GetMachineId(), -1);
    EXPECT_TRUE(probe->GetMachineName().isEmpty());

    m_free(nullptr);
}

}  // namespace

namespace {

TEST_F(VelmarPlugin, EveryMachineOfTheDatabaseAnswersForItself) {
    const MachineTypePtr probe = Create(u"Morvalt"_qs);
    QStringList names;
    probe->GetMachineNames(names);
    ASSERT_GE(names.size(), 5);
    for (const QString& name : names) {
        const MachineTypePtr machine = Create(u"Morvalt"_qs, name);
        EXPECT_EQ(machine->GetMachineName(), name);
        EXPECT_GT(machine->GetMachineId(), 0) << name.toStdString();
        EXPECT_EQ(machine->GetMachineType(), 2);
    }
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

}  // namespace
