#pragma once

#include "platform/database/Database.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace templatetest {

// One row of the table Template as a test inserts it.
struct Row {
    QString name;
    QString nameChn;
    int allowPopup = 0;
    int width = 0;
    int height = 0;
    int useTimes = 0;
    int typeId = 1;
    int baseUnit = 0;
    int standard = 0;
    int func = 0;
    int funcWidth = 0;
    platform::db::Value image;
    platform::db::Value funcData;
};

// A started settings store and a fresh copy of the built machine database,
// with its template types and without templates.
class TemplateLibrary : public StartedStore {
protected:
    TemplateLibrary() : m_path(vektest::scratchFolder() + u"Velmar.db"_qs) {
        EXPECT_TRUE(QFile::copy(vektest::programFolder() + u"Velmar.db"_qs, m_path));
        m_db.open(m_path);
        m_db.execute(u"DELETE FROM Template"_qs);
    }

    std::int64_t insert(const Row& row) {
        m_db.execute(
            u"INSERT INTO Template (TemplateName, TemplateNameChn, AllowPopup, ImageWidth,"
            " ImageHeight, UseTimes, TypeId, IsBaseUnit, IsStandard, IsFunc, FuncWidth,"
            " ImageData, FuncData) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_qs,
            {row.name, row.nameChn, row.allowPopup, row.width, row.height, row.useTimes, row.typeId,
             row.baseUnit, row.standard, row.func, row.funcWidth, row.image, row.funcData});
        return m_db.lastInsertId();
    }

    const QString m_path;
    platform::db::Connection m_db;
};

}  // namespace templatetest
