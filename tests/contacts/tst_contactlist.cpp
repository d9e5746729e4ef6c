/*
 * Exercises ContactList on test archives: every check builds a ContactFilter, gives it to a list
 * along with the archive's database, calls reload() and compares the listed names row by row. The
 * search rows share one archive, which initTestCase fills once and the rows only read. They check
 * that the typed text, the chosen field and the group match literally and in any case, and that
 * the "[ VUOTO ]" and "[ IS NULL ]" markers pick empty fields. The other checks build small
 * archives of their own for sort order, paging, keys and the total that reload() refreshes.
 */
#include "ContactFixture.h"
#include "contacts/ContactFilter.h"
#include "contacts/ContactList.h"

#include <QtTest>

using namespace vk;
using F = ContactField;

namespace {
// Walks rows 0 to count()-1 through text(), so the result has the list's own length and order.
QStringList names(ContactList &list)
{
    QStringList out;
    for (int r = 0; r < list.count(); ++r)
        out << list.text(r, QStringLiteral("ragsoc"));
    return out;
}

// A fresh list on each call, so no filter or rows carry over; the database and the filter are set
// before reload(), which is the call the checks rely on to read the rows.
QStringList listed(test::ContactArchive &a, const ContactFilter &f)
{
    ContactList list;
    list.setDatabase(a.db());
    list.setFilter(f);
    list.reload();
    return names(list);
}

// Each contact feeds some search row. a_b beside axb shows that an underscore is no wildcard, and
// the accented company and upper-case name test case folding. The quotes, backslash and semicolon
// of the last contact must match as typed. Fields left out stay empty for the empty-field rows.
void fill(test::ContactArchive &a)
{
    a.add({{"ragsoc", "Rossi Mario"}, {"company", "Società Alfa"}, {"tel", "06 1234567"}, {"gruppo", "Amici"}});
    a.add({{"ragsoc", "SOCIETÀ BETA"}, {"gruppo", "Lavoro"}, {"email", "info@beta.it"}});
    a.add({{"ragsoc", "50% Sconti"}, {"company", "500 Sconti"}, {"gruppo", "Lavoro"}});
    a.add({{"ragsoc", "a_b"}, {"mobile", "333 1234"}});
    a.add({{"ragsoc", "axb"}, {"note", "conosciuto a Roma"}, {"gruppo", "Amici di Roma"}});
    a.add({{"ragsoc", "Dell'Orto \"Il Capo\""}, {"company", "C:\\dati; --fine"}});
}
} // namespace

class TestContactList : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ContactArchive> m_filled;

private slots:
    // QtTest calls this once before the first test, so the archive is filled a single time.
    void initTestCase()
    {
        m_filled = std::make_unique<test::ContactArchive>();
        fill(*m_filled);
    }

    // What is typed reaches the engine as typed (bound, never spliced):
    // quotes, LIKE wildcards and backslashes match themselves, letters
    // match in any case, accented ones too.
    void searchFindsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("text");
        // The field travels as an int and becomes a ContactField again in searchFindsWhatWasTyped.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QStringList>("expected");
        // The default order puts digits first, then names regardless of case, so SOCIETÀ BETA
        // comes after Rossi Mario.
        const QStringList all{"50% Sconti", "a_b", "axb", "Dell'Orto \"Il Capo\"", "Rossi Mario", "SOCIETÀ BETA"};
        // An empty text sets no condition, whatever field is chosen.
        QTest::newRow("empty lists everyone") << QString() << int(F::Note) << QString() << all;
        QTest::newRow("name or company, any case") << "ROSSI" << int(F::NameCompany) << QString()
                                                   << QStringList{"Rossi Mario"};
        // Matches Rossi Mario by company and SOCIETÀ BETA by name, so a lower-case à has to find
        // an upper-case À.
        QTest::newRow("accented, other case: name and company")
            << "società" << int(F::NameCompany) << QString() << QStringList{"Rossi Mario", "SOCIETÀ BETA"};
        QTest::newRow("company only") << "società" << int(F::Company) << QString() << QStringList{"Rossi Mario"};
        QTest::newRow("percent is a percent") << "50%" << int(F::NameCompany) << QString() << QStringList{"50% Sconti"};
        // If the underscore were a wildcard, axb would be listed too.
        QTest::newRow("underscore is an underscore") << "a_b" << int(F::Name) << QString() << QStringList{"a_b"};
        QTest::newRow("quotes") << "orto \"il" << int(F::Name) << QString() << QStringList{"Dell'Orto \"Il Capo\""};
        QTest::newRow("backslash and semicolon") << "c:\\dati;" << int(F::Company) << QString()
                                                 << QStringList{"Dell'Orto \"Il Capo\""};
        // The digits 1234 are in Rossi Mario's telephone and in a_b's mobile; with Mobile only,
        // just a_b remains.
        QTest::newRow("telephone or mobile") << "1234" << int(F::TelMobile) << QString()
                                             << QStringList{"a_b", "Rossi Mario"};
        QTest::newRow("mobile only") << "1234" << int(F::Mobile) << QString() << QStringList{"a_b"};
        QTest::newRow("notes") << "ROMA" << int(F::Note) << QString() << QStringList{"axb"};
        QTest::newRow("group is a part of the name, any case")
            << QString() << int(F::NameCompany) << "AMICI" << QStringList{"axb", "Rossi Mario"};
        // Both Lavoro contacts are in the group, but only SOCIETÀ BETA has an a in its name.
        QTest::newRow("search within a group") << "a" << int(F::Name) << "lavoro"
                                               << QStringList{"SOCIETÀ BETA"};
        QTest::newRow("group with a quote matches nothing, no error")
            << QString() << int(F::NameCompany) << "l'\"%" << QStringList{};
        QTest::newRow("contacts without group") << QString() << int(F::NameCompany) << "[ VUOTO ]"
                                                << QStringList{"a_b", "Dell'Orto \"Il Capo\""};
        // Lists the contacts whose telephone and mobile are both empty, leaving out Rossi Mario
        // (telephone) and a_b (mobile).
        QTest::newRow("empty telephone and mobile")
            << "[ VUOTO ]" << int(F::TelMobile) << QString()
            << QStringList{"50% Sconti", "axb", "Dell'Orto \"Il Capo\"", "SOCIETÀ BETA"};
        QTest::newRow("[ IS NULL ] is the same, within the group")
            << "[ IS NULL ]" << int(F::TelMobile) << "Lavoro" << QStringList{"50% Sconti", "SOCIETÀ BETA"};
        // Every name is filled, so the marker falls on the company: the three contacts without one
        // are listed.
        QTest::newRow("empty name/company tests the company")
            << "[ VUOTO ]" << int(F::NameCompany) << QString() << QStringList{"a_b", "axb", "SOCIETÀ BETA"};
    }
    void searchFindsWhatWasTyped()
    {
        QFETCH(QString, text);
        QFETCH(int, field);
        QFETCH(QString, group);
        QFETCH(QStringList, expected);
        ContactFilter f;
        f.text = text;
        f.field = ContactField(field);
        f.group = group;
        QCOMPARE(listed(*m_filled, f), expected);
    }

    void orderByNameOrInsertion()
    {
        test::ContactArchive a;
        a.add("bianchi", "Zeta");
        a.add("Bianchi", "Alfa");
        a.add("carlo");
        a.add("Abete");
        ContactFilter f;
        // Letter case does not part names; equal names follow the company.
        QCOMPARE(listed(a, f), QStringList({"Abete", "Bianchi", "bianchi", "carlo"}));
        f.descending = true;
        // The names reverse, but the two Bianchi keep Alfa before Zeta, so the company tie-break
        // stays ascending.
        QCOMPARE(listed(a, f), QStringList({"carlo", "Bianchi", "bianchi", "Abete"}));
        // descending is still set, so insertion order runs newest first, and Abete was added last.
        f.order = ContactFilter::Order::Insertion;
        QCOMPARE(listed(a, f), QStringList({"Abete", "carlo", "Bianchi", "bianchi"}));
        f.descending = false;
        QCOMPARE(listed(a, f), QStringList({"bianchi", "Bianchi", "carlo", "Abete"}));
    }

    // Listed against total; the rows beyond the first page are read when
    // asked for, by key, in list order.
    void countsAndPages()
    {
        test::ContactArchive a;
        QVector<qint64> keys;
        // Names are zero-padded to three digits so that name order equals insertion order; i % 3
        // == 0 puts 50 of them (0, 3, ..., 147) in group Tre.
        for (int i = 0; i < 150; ++i)
            keys << a.add(QStringLiteral("Contatto %1").arg(i, 3, 10, QLatin1Char('0')), QString(),
                          i % 3 == 0 ? QStringLiteral("Tre") : QString());
        ContactList list;
        list.setDatabase(a.db());
        ContactFilter f;
        f.group = QStringLiteral("tre");
        list.setFilter(f);
        list.reload();
        // count() is the number of rows the filter lists; total() is every contact in the archive.
        QCOMPARE(list.count(), 50);
        QCOMPARE(list.total(), 150);
        // Row 49, the last of the 50, is i = 147.
        QCOMPARE(list.text(49, "ragsoc"), QString("Contatto 147"));
        f.group.clear();
        list.setFilter(f);
        list.reload();
        QCOMPARE(list.count(), 150);
        // Row 130 lies past the first page and is read on demand; the padding makes it Contatto
        // 130, and key() returns the key that add() gave it.
        QCOMPARE(list.text(130, "ragsoc"), QString("Contatto 130"));
        QCOMPARE(list.key(130), keys.at(130));
        QCOMPARE(list.rowOfKey(keys.at(77)), 77);
        // One past the last row yields an invalid QVariant, not data.
        QVERIFY(!list.value(150, "ragsoc").isValid());
        // A new search alone keeps the total it read last.
        a.add("Nuovo");
        // Matches Contatto 000 to 009, which is ten rows; Nuovo is not among them.
        f.text = QStringLiteral("Contatto 00");
        list.setFilter(f);
        // reload(false) reruns the search but keeps the total of 150, although the archive now
        // holds 151; the plain reload() recounts.
        list.reload(false);
        QCOMPARE(list.count(), 10);
        QCOMPARE(list.total(), 150);
        list.reload();
        QCOMPARE(list.total(), 151);
    }
};

QTEST_GUILESS_MAIN(TestContactList)
#include "tst_contactlist.moc"
