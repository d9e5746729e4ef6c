#pragma once

// An archive opened as the organizer opens it (tables, upgrades, indexes) in
// a fresh program folder, and quick ways to put contacts and yearly
// appointments in it, for the address book tests.

#include "../store/ArchiveTestUi.h"
#include "app/OrganizerArchive.h"
#include "contacts/Contact.h"
#include "store/Query.h"

#include <QMap>

namespace vk::test {

struct ContactArchive {
    ProgramDir pd;
    RecordingArchiveUi ui;
    std::unique_ptr<Archive> archive;

    ContactArchive()
    {
        archive = organizer::makeArchive(ui);
        archive->open(pd.path());
    }
    Database &db() { return archive->database(); }

    // Inserts a contact with the given columns, stored as given (empty
    // values as NULL); returns its codcon.
    qint64 add(const QMap<QString, QString> &cols)
    {
        Contact c;
        for (auto it = cols.cbegin(); it != cols.cend(); ++it)
            c.setValue(it.key(), it.value());
        return ContactStore(db()).insert(c);
    }
    qint64 add(const QString &name, const QString &company = QString(), const QString &group = QString())
    {
        return add({{QStringLiteral("ragsoc"), name}, {QStringLiteral("company"), company},
                    {QStringLiteral("gruppo"), group}});
    }

    // A yearly appointment on date, linked to codcon when it is not 0.
    qint64 yearly(const QString &id, const QDate &date, qint64 codcon = 0)
    {
        Query q(db());
        q.setSql(QStringLiteral("INSERT INTO VLarc66 (flag, id, datefull, data, orario, orario2, dayindex) "
                                "VALUES ('Y', :id, :d, :md, '  :  ', '  :  ', :k)"));
        q.setText(QStringLiteral("id"), id);
        q.setDate(QStringLiteral("d"), date);
        q.setText(QStringLiteral("md"), date.toString(QStringLiteral("MM/dd")));
        q.setInt(QStringLiteral("k"), codcon);
        q.exec();
        return q.lastInsertId();
    }

    // One value of a contact as stored (NULL as a null QVariant).
    QVariant stored(qint64 codcon, const QString &column)
    {
        Query q(db());
        q.setSql(QStringLiteral("SELECT %1 FROM VLcon63 WHERE codcon = :k").arg(column));
        q.setInt(QStringLiteral("k"), codcon);
        q.open();
        return q.isEmpty() ? QVariant() : q.valueAt(0, 0);
    }
    int count(const QString &sql)
    {
        Query q(db());
        q.setSql(sql);
        q.open();
        return int(q.valueAt(0, 0).toLongLong());
    }
};

} // namespace vk::test
