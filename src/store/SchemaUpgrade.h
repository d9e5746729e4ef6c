#pragma once

#include "store/Schema.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace vk::schema {

// One step that brings an older archive forward. Most steps add settings
// columns: when the test column is missing, the columns are added and,
// unless fill is empty, one UPDATE fills them in the single row. The fill
// text holds only fixed values of the program; a fill of ":value" takes the
// bound value that the builder decides (the migration notice flag).
// A step with a newTable adds a table of its own instead: when that table is
// missing it is created, followed by the statements (its indexes).
struct UpgradeStep {
    int number;
    QString testColumn;
    QVector<ColumnDef> columns;
    QString fill;
    TableDef newTable = {};
    QStringList statements = {};
    // A table step whose table a later step replaced: not made again once
    // that table exists.
    QString supersededBy = {};

    bool addsTable() const { return !newTable.name.isEmpty(); }
};

// Steps 1 to 12 (filled), 13 to 15 (left empty), then the steps that add
// tables, in order.
const QVector<UpgradeStep> &settingsUpgradeSteps();
// Every statement and column the store's share of the layout consists of,
// as one text: it changes whenever a table, a column or an upgrade step does.
QString layoutText();

// The table added by one of the steps, by name; nullptr for another name.
const TableDef *upgradeTable(const QString &name);

// Every column of VLset63 in the current layout, in order.
QStringList settingsColumns();

// The column name of VLset63 as the program spells it when name matches one
// without regard to case; empty for an unknown name.
QString settingsColumnName(const QString &name);

// The statement that removes the grid style column earlier versions added
// to VLset63 (the style is the theme's, line 22 of its Fonts.txt).
QString dropGridStyleStatement();

// The index that keeps a UID to one row of a section (the rows' own and
// the old-form ones). Statements that look a UID up by it name the same
// kinds in the same words, or the engine does not take it.
QString uidUniqueIndexStatement();

// "ALTER TABLE t ADD COLUMN c T" for each column.
QStringList addColumnStatements(const QString &table, const QVector<ColumnDef> &columns);

} // namespace vk::schema

namespace vk {
using schema::settingsColumnName;
}
