#pragma once

// A temporary archive with the two appointment tables, and a quick way to
// put rows in it, for the agenda tests.

#include "TestSupport.h"
#include "store/Database.h"
#include "store/Query.h"
#include "store/Schema.h"

#include <QMap>
#include <QVariant>

namespace vk::test {

// Inserts a row of VLarc66 with the given columns (QDate values as dates,
// int values as numbers, the rest as text); returns its codimp.
inline qint64 insertAppointment(Database &db, const QMap<QString, QVariant> &cols)
{
    QStringList names, marks;
    Query q(db);
    for (auto it = cols.cbegin(); it != cols.cend(); ++it) {
        names << it.key();
        marks << QLatin1Char(':') + it.key();
        if (it.value().metaType().id() == QMetaType::QDate)
            q.setDate(it.key(), it.value().toDate());
        else if (it.value().metaType().id() == QMetaType::Int)
            q.setInt(it.key(), it.value().toInt());
        else
            q.setText(it.key(), it.value().toString());
    }
    q.setSql(QStringLiteral("INSERT INTO VLarc66 (%1) VALUES (%2)")
                 .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    q.exec();
    return q.lastInsertId();
}

class AppointmentArchive {
public:
    AppointmentArchive()
    {
        db.setFilePath(dir.file(QStringLiteral("vkarc.abs")));
        db.createFile();
        db.open();
        for (const char *t : {"VLarc66", "VLshot80", "VLcon63"}) {
            Query q(db);
            q.setSql(schema::createStatement(schema::table(QString::fromLatin1(t))));
            q.exec();
        }
    }

    // Inserts a row with the given columns; returns its codimp.
    qint64 add(const QMap<QString, QVariant> &cols) { return insertAppointment(db, cols); }

    qint64 oneShot(const QString &id, const QDate &date, const QString &note = QString(),
                   const QString &time = QStringLiteral("  :  "))
    {
        return add({{QStringLiteral("flag"), QStringLiteral("O")}, {QStringLiteral("id"), id},
                    {QStringLiteral("note"), note}, {QStringLiteral("datefull"), date},
                    {QStringLiteral("orario"), time}, {QStringLiteral("orario2"), QStringLiteral("  :  ")}});
    }

    // Every row of a table, each as "col=value|col=value", in key order.
    QStringList dump(const QString &table)
    {
        Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY codimp").arg(table));
        q.open();
        QStringList rows;
        for (int r = 0; r < q.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < q.fieldNames().size(); ++c)
                cells << q.fieldNames().at(c) + QLatin1Char('=') + q.valueAt(r, c).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    QVariantMap row(qint64 codimp, const QString &table = QStringLiteral("VLarc66"))
    {
        Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM %1 WHERE codimp = :c").arg(table));
        q.setInt(QStringLiteral("c"), codimp);
        q.open();
        QVariantMap m;
        if (q.isEmpty())
            return m;
        for (const QString &f : q.fieldNames())
            m.insert(f, q.value(f));
        return m;
    }

    int scalar(const QString &sql)
    {
        Query q(db);
        q.setSql(sql);
        q.open();
        return q.valueAt(0, 0).toInt();
    }

    ProgramDir dir;
    Database db;
};

} // namespace vk::test
