#pragma once

#include "platform/registry/Registry.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/SettingsWorkspace.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QStringView>

#include <optional>

// One integer key of a group as installed systems store it.
struct IntRow {
    int key;
    QStringView name;
    int defaultValue;
};

// A settings store over a fresh file, started for the test and stopped after it.
class StartedStore : public testing::Test {
protected:
    StartedStore() : m_path(vektest::scratchFolder() + u"registry.json"_qs) { startProcess(); }
    ~StartedStore() override { StopPrefsmith(); }

    // As a new process finds it: the file read again (or `path` in its place),
    // nothing cached.
    void startProcess() { startProcess(m_path); }
    void startProcess(const QString& path) {
        StopPrefsmith();
        m_workspace.reset();
        m_registry.emplace(path);
        m_workspace.emplace(*m_registry);
        StartPrefsmith(&*m_workspace);
        SetSettingsRegistry(nullptr);
    }

    static QString groupKey(const QString& group) {
        return u"Software\\Morvalt VEK\\Settings\\"_qs + group;
    }

    platform::Registry& registry() { return *m_registry; }
    prefsmith::SettingsWorkspace& workspace() { return *m_workspace; }
    const QString& storePath() const { return m_path; }

private:
    QString m_path;
    std::optional<platform::Registry> m_registry;
    std::optional<prefsmith::SettingsWorkspace> m_workspace;
};
