#pragma once

#include "platform/registry/Registry.h"
#include "settings/store/SettingsGroup.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/SettingsWorkspace.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// The registry key under which installed systems keep the Velmar settings.
inline const QString kVelmarKey = QStringLiteral("Software\\Morvalt VEK\\Settings\\Velmar");

// One integer key of a group as installed systems store it.
struct IntRow {
    int key;
    QStringView name;
    int defaultValue;
};

// One string key of a group as installed systems store it.
struct TextRow {
    int key;
    QStringView name;
    QStringView defaultText;
};

// Integer rows whose names are made at run time. The rows view the names kept
// here, so the table is neither copied nor outlived by its rows.
class MadeRows {
public:
    MadeRows() = default;
    MadeRows(const MadeRows&) = delete;
    MadeRows& operator=(const MadeRows&) = delete;

    void add(std::span<const IntRow> rows) {
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    }
    void add(int key, QString name, int defaultValue) {
        const QString& kept = m_names.emplace_back(std::move(name));
        m_rows.push_back({key, kept, defaultValue});
    }
    std::span<const IntRow> rows() const { return m_rows; }

private:
    std::deque<QString> m_names;  // a deque keeps its elements in place as it grows
    std::vector<IntRow> m_rows;
};

// A settings group's key table as installed systems have it, with the
// functions that read and write the group.
struct GroupUnderTest {
    // The group's cache name, and its sub-key below "Settings" unless `inSettingsItself`.
    QStringView name;
    const prefsmith::SettingsGroup& group;
    std::span<const IntRow> rows;
    int (*get)(int key);
    void (*set)(int key, int value);
    // Keys without a name; on an empty store each reads `unnamedValue`.
    std::span<const int> unnamedKeys;
    int unnamedValue = 0;
    std::span<const TextRow> texts = {};
    void (*getText)(int key, QString& value) = nullptr;
    void (*setText)(int key, const QString& value) = nullptr;
    bool inSettingsItself = false;
};

// A settings store over a fresh file, started for the test and stopped after it.
class StartedStore : public testing::Test {
protected:
    StartedStore() : m_path(vektest::scratchFolder() + u"registry.json"_qs) { startProcess(); }
    // The store keeps the workspace after StopPrefsmith; this one dies with
    // the test, so the store is handed none.
    ~StartedStore() override {
        StopPrefsmith();
        StartPrefsmith(nullptr);
    }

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

    static QString settingsKey() { return u"Software\\Morvalt VEK\\Settings"_qs; }
    static QString groupKey(const QString& group) { return settingsKey() + u'\\' + group; }

    // On an empty store: the defaults, then a write of every key.
    void expectKeyTable(const GroupUnderTest& table) {
        expectDefaults(table);
        expectStored(table);
    }

    // On an empty store every key of the table has its name and reads its
    // default, and no read writes anything. Where defaults are computed from
    // other groups' keys, read every group involved before writing to any.
    void expectDefaults(const GroupUnderTest& table) {
        SCOPED_TRACE(table.name.toString().toStdString());
        const prefsmith::SettingsGroup& group = table.group;
        EXPECT_EQ(group.registryName, table.inSettingsItself ? QStringView() : table.name);
        EXPECT_EQ(group.cacheName, table.name);
        EXPECT_EQ(group.names.size(),
                  table.rows.size() + table.texts.size() + group.externalKeys.size());
        const QString key = registryKey(table);
        for (const IntRow& row : table.rows) {
            SCOPED_TRACE(row.key);
            EXPECT_EQ(prefsmith::keyName(group, row.key), row.name);
            EXPECT_EQ(table.get(row.key), row.defaultValue);
            EXPECT_FALSE(registry().keyExists(key));
        }
        for (const TextRow& row : table.texts) {
            SCOPED_TRACE(row.key);
            EXPECT_EQ(prefsmith::keyName(group, row.key), row.name);
            QString value = u"untouched"_qs;
            table.getText(row.key, value);
            EXPECT_EQ(value, row.defaultText);
            EXPECT_FALSE(registry().keyExists(key));
        }
        for (const int unnamed : table.unnamedKeys) {
            SCOPED_TRACE(unnamed);
            EXPECT_EQ(prefsmith::keyName(group, unnamed), u""_qs);
            EXPECT_EQ(table.get(unnamed), table.unnamedValue);
            EXPECT_FALSE(registry().keyExists(key));
        }
    }

    // Every key written reads back and is stored under its exact name, an
    // unnamed key under the empty name.
    void expectStored(const GroupUnderTest& table) {
        SCOPED_TRACE(table.name.toString().toStdString());
        const QString key = registryKey(table);
        for (const IntRow& row : table.rows) {
            expectIntStored(table, key, row.key, row.name.toString(), row.defaultValue);
        }
        for (const int unnamed : table.unnamedKeys) {
            expectIntStored(table, key, unnamed, QString(), table.unnamedValue);
        }
        for (const TextRow& row : table.texts) {
            SCOPED_TRACE(row.key);
            // Wide characters, a path and a list, as the string keys hold them.
            const QString written = u"D:\\图案\\宋体 12,45,"_qs + row.name.toString();
            table.setText(row.key, written);
            QString value;
            table.getText(row.key, value);
            EXPECT_EQ(value, written);
            EXPECT_EQ(registry().readString(key, row.name.toString()).value, written);
        }
    }

    platform::Registry& registry() { return *m_registry; }
    prefsmith::SettingsWorkspace& workspace() { return *m_workspace; }
    const QString& storePath() const { return m_path; }

private:
    static QString registryKey(const GroupUnderTest& table) {
        return table.inSettingsItself ? settingsKey() : groupKey(table.name.toString());
    }

    // The value written is apart from the default, and keys of one default
    // are written apart from each other.
    void expectIntStored(const GroupUnderTest& table, const QString& key, int number,
                         const QString& name, int defaultValue) {
        SCOPED_TRACE(number);
        const int value = defaultValue + 1000 + number;
        table.set(number, value);
        EXPECT_EQ(table.get(number), value);
        EXPECT_EQ(registry().readDword(key, name).value, static_cast<std::uint32_t>(value));
    }

    QString m_path;
    std::optional<platform::Registry> m_registry;
    std::optional<prefsmith::SettingsWorkspace> m_workspace;
};
