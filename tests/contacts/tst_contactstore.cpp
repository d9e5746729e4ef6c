/*
 * Checks ContactStore on test archives: how a typed name becomes the stored one, and that every
 * column survives insert, update, load and duplicate, with empty columns stored as NULL. It also
 * checks how yearly appointments are offered, linked, unlinked and removed for a contact.
 */
#include "ContactFixture.h"
#include "contacts/Contact.h"

#include <QtTest>

using namespace vk;

class TestContactStore : public QObject {
    Q_OBJECT

private slots:
    void savedName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Only an unaccented lower-case first letter is raised; accented letters and digits stay
        // as typed.
        QTest::newRow("lower-case initial") << "mario rossi" << "Mario rossi";
        QTest::newRow("accented initial stays") << "èlia" << "èlia";
        // The semicolon becomes a blank next to the blank after it, leaving two.
        QTest::newRow("semicolon becomes a blank") << "rossi; mario" << "Rossi  mario";
        // An empty name is stored as a fixed placeholder.
        QTest::newRow("empty") << "" << "Mr. X";
        QTest::newRow("digit first") << "3m italia" << "3m italia";
    }
    void savedName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(ContactStore::savedName(typed), stored);
    }

    // Every column goes in and comes back as given; empty ones are NULL (the
    // empty-field searches rely on it).
    void insertUpdateDuplicateKeepEveryColumn()
    {
        test::ContactArchive a;
        ContactStore store(a.db());
        Contact c;
        // Each value holds its column's name plus an accent, quotes, a semicolon, %, _ and a
        // backslash, so a swapped column or a changed character fails the comparison.
        for (const QString &col : Contact::columns())
            c.setValue(col, col + QStringLiteral(" è \"'; %_\\"));
        c.note = QString(100000, QLatin1Char('n')) + QStringLiteral("\nfine");
        c.fax.clear();
        c.codcon = store.insert(c);
        QVERIFY(c.codcon > 0);
        QCOMPARE(*store.load(c.codcon), c);
        // stored() reads the raw value: the emptied fax must be NULL, not an empty string.
        QVERIFY(a.stored(c.codcon, "fax").isNull());

        c.tel.clear();
        c.fax = QStringLiteral("06 999");
        store.update(c);
        QCOMPARE(*store.load(c.codcon), c);
        QVERIFY(a.stored(c.codcon, "tel").isNull());

        // Links a yearly appointment to the original only; duplicate() copies every column under a
        // new key but no birthday link.
        a.yearly("Compleanno di Mario", QDate(1980, 5, 3), c.codcon);
        const qint64 copy = store.duplicate(c.codcon);
        QVERIFY(copy != c.codcon);
        Contact expected = c;
        expected.codcon = copy;
        QCOMPARE(*store.load(copy), expected);
        QVERIFY(store.birthdays(copy).isEmpty());
        QCOMPARE(store.birthdays(c.codcon).size(), 1);

        // Removing the original leaves the copy.
        store.remove(c.codcon);
        QVERIFY(!store.load(c.codcon));
        QVERIFY(store.load(copy));
    }

    void birthdayLinks()
    {
        test::ContactArchive a;
        ContactStore store(a.db());
        const qint64 mario = a.add("Mario Rossi");
        const qint64 other = a.add("Altro");
        const qint64 first = a.yearly("Compleanno di Mario Rossi", QDate(1970, 11, 27));
        const qint64 second = a.yearly("Festa di MARIO ROSSI", QDate(1990, 2, 1));
        a.yearly("Anniversario", QDate(2000, 6, 1));
        const qint64 others = a.yearly("Compleanno di Altro", QDate(1960, 1, 1), other);

        // "Cerca" offers what the yearly list finds by description, any
        // case, in the list's order (by day of the year).
        QVector<qint64> found;
        for (const LinkedBirthday &b : store.birthdayCandidates("mario rossi"))
            found << b.codimp;
        // Festa (1 February) comes before Compleanno (27 November) by day of the year;
        // Anniversario does not match.
        QCOMPARE(found, QVector<qint64>({second, first}));
        // A percent sign is no wildcard, so nothing matches.
        QVERIFY(store.birthdayCandidates("100%").isEmpty());

        store.linkBirthday(second, mario);
        store.linkBirthday(first, mario);
        // Two rows linked: both are listed, the older first.
        const QVector<LinkedBirthday> linked = store.birthdays(mario);
        QCOMPARE(linked.size(), 2);
        // They were linked newest first but are listed by date, 1970 before 1990.
        QCOMPARE(linked.at(0).codimp, first);
        QCOMPARE(linked.at(0).date, QDate(1970, 11, 27));
        QCOMPARE(linked.at(0).id, QString("Compleanno di Mario Rossi"));

        // Linking to key 0 removes the link.
        store.linkBirthday(second, 0);
        QCOMPARE(store.birthdays(mario).size(), 1);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66"), 4); // unlinking keeps the appointment

        // removeBirthdays deletes the appointments linked to the contact and returns how many it
        // deleted; the other contact's link stays.
        QCOMPARE(store.removeBirthdays(mario), 1);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLarc66"), 3);
        QCOMPARE(store.birthdays(other).at(0).codimp, others);
    }
};

QTEST_GUILESS_MAIN(TestContactStore)
#include "tst_contactstore.moc"
