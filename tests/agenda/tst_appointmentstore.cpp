/*
 * Tests AppointmentStore against a fresh AppointmentArchive in each slot. insert turns an
 * AppointmentDraft into a VLarc66 row, load reads it back as a draft plus its done state, update
 * rewrites it and duplicate copies it; each result is checked straight from the table through the
 * fixture's row() and scalar(). Alongside these are the pure helpers the store uses:
 * upperFirstAscii for descriptions, timetext for the time fields, and years for counting years
 * from a start year. The agenda day passed to insert and update sets the never-done value written
 * to fatto.
 */
#include "AppointmentFixture.h"
#include "agenda/AppointmentStore.h"
#include "agenda/TimeText.h"
#include "agenda/YearsCounter.h"
#include "platform/Regional.h"

#include <QtTest>

using namespace vk;
using vk::test::AppointmentArchive;

namespace {
// Builds a minimal draft whose expiry equals its date, so no period is set unless a test moves the
// expiry.
AppointmentDraft draftOf(Kind kind, const QDate &date, const QString &description = QStringLiteral("prova"))
{
    AppointmentDraft d;
    d.kind = kind;
    d.date = date;
    d.description = description;
    d.expiry = date;
    return d;
}

// The agenda day handed to insert and update; the never-done value of fatto is this date less
// 150000 days.
const QDate Agenda(2026, 12, 13);
} // namespace

class TestAppointmentStore : public QObject {
    Q_OBJECT

private slots:
    // What each kind stores for its date and options.
    void kindColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("options"); // letters: X delete after, T torment, S expires, A alternate, C start year
        QTest::addColumn<QString>("dayofweek");
        QTest::addColumn<QString>("dayofmonth");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("dayindex");
        QTest::addColumn<QString>("flagscad");
        // Kinds are carried as ints in the data table and cast back to Kind in kindColumns.
        const int O = int(Kind::OneShot), Y = int(Kind::Yearly), M = int(Kind::Monthly), W = int(Kind::Weekly);
        QTest::newRow("one-shot plain") << O << QDate(2026, 3, 5) << "" << "" << "" << "" << "" << "N";
        QTest::newRow("one-shot period") << O << QDate(2026, 3, 5) << "S" << "" << "" << "" << "" << "Y";
        QTest::newRow("one-shot delete after") << O << QDate(2026, 3, 5) << "X" << "X" << "" << "" << "" << "N";
        // In dayofweek, torment (T) outranks delete-after (X).
        QTest::newRow("one-shot torment wins") << O << QDate(2026, 3, 5) << "XT" << "T" << "" << "" << "" << "N";
        // A torment one-shot keeps flagscad N even when S is set.
        QTest::newRow("one-shot mode is one day") << O << QDate(2026, 3, 5) << "TS" << "T" << "" << "" << "" << "N";
        // Yearly rows store the month and day as MM/DD in data, and NO or SI in dayofmonth
        // depending on the start-year option.
        QTest::newRow("yearly every year") << Y << QDate(1980, 6, 15) << "" << "" << "NO" << "06/15" << "" << "N";
        QTest::newRow("yearly start year, expires") << Y << QDate(1980, 6, 15) << "CS" << "" << "SI" << "06/15" << "" << "Y";
        // For alternate yearly rows the parity comes from the ISO week-year: 31 December 2024 lies
        // in week 1 of 2025, an odd year, so DI is stored; 1 June 2026 gives PA.
        QTest::newRow("biennial, ISO year of next January") << Y << QDate(2024, 12, 31) << "A" << "DI" << "NO" << "12/31" << "" << "N";
        QTest::newRow("biennial even year") << Y << QDate(2026, 6, 1) << "A" << "PA" << "NO" << "06/01" << "" << "N";
        // Monthly alternates take the parity of the month (January gives DI, February gives PA)
        // and store the day as two digits.
        QTest::newRow("monthly 31 January bimonthly") << M << QDate(2026, 1, 31) << "A" << "DI" << "31" << "" << "" << "N";
        QTest::newRow("monthly February bimonthly") << M << QDate(2026, 2, 5) << "A" << "PA" << "05" << "" << "" << "N";
        QTest::newRow("monthly every month") << M << QDate(2026, 2, 5) << "" << "" << "05" << "" << "" << "N";
        // Weekly rows store the Italian day name and a day index that counts Sunday as 1, so
        // Thursday is 5. Fortnightly parity is the parity of the ISO week number: week 14 gives PA
        // and week 53 gives DI.
        QTest::newRow("weekly fortnightly week 14") << W << QDate(2026, 4, 2) << "A" << "giovedì" << "PA" << "" << "5" << "N";
        QTest::newRow("weekly sunday") << W << QDate(2026, 4, 5) << "" << "domenica" << "" << "" << "1" << "N";
        QTest::newRow("weekly week 53 odd") << W << QDate(2026, 12, 31) << "A" << "giovedì" << "DI" << "" << "5" << "N";
    }
    void kindColumns()
    {
        QFETCH(int, kind);
        QFETCH(QDate, date);
        QFETCH(QString, options);
        AppointmentArchive a;
        AppointmentDraft d = draftOf(Kind(kind), date);
        d.deleteAfter = options.contains(QLatin1Char('X'));
        d.torment = options.contains(QLatin1Char('T'));
        d.expires = options.contains(QLatin1Char('S'));
        d.alternate = options.contains(QLatin1Char('A'));
        d.hasStartYear = options.contains(QLatin1Char('C'));
        // Moving the expiry ten days on lets scadenza be checked apart from datefull.
        d.expiry = date.addDays(10);
        // Each row of data gets its own archive, so the key returned is the only row in the table.
        const qint64 key = AppointmentStore(a.db).insert(d, Agenda);
        const QVariantMap row = a.row(key);
        QCOMPARE(row.value(QStringLiteral("flag")).toString(), QString(kindInfo(Kind(kind)).flag));
        QCOMPARE(row.value(QStringLiteral("datefull")).toString(), date.toString(Qt::ISODate));
        QTEST(row.value(QStringLiteral("dayofweek")).toString(), "dayofweek");
        QTEST(row.value(QStringLiteral("dayofmonth")).toString(), "dayofmonth");
        QTEST(row.value(QStringLiteral("data")).toString(), "data");
        QTEST(row.value(QStringLiteral("dayindex")).toString(), "dayindex");
        QTEST(row.value(QStringLiteral("flagscad")).toString(), "flagscad");
        QCOMPARE(row.value(QStringLiteral("scadenza")).toString(), date.addDays(10).toString(Qt::ISODate));
    }

    void insertStoresTheSharedFields()
    {
        AppointmentArchive a;
        AppointmentDraft d = draftOf(Kind::OneShot, QDate(2026, 3, 5), QStringLiteral("visita dal dentista"));
        // Quotes, an apostrophe and -- in the notes must come back exactly as typed.
        d.notes = QStringLiteral("portare \"esami\"; l'ultima volta --");
        d.timeFrom = QStringLiteral("09:30");
        d.search = QStringLiteral("rossi");
        d.attachment = QStringLiteral("mailto:a@b.it");
        d.advance = true;
        d.suspended = true;
        const qint64 key = AppointmentStore(a.db).insert(d, Agenda);
        const QVariantMap row = a.row(key);
        // The description and the search text both have their first ASCII letter raised.
        QCOMPARE(row.value(QStringLiteral("id")).toString(), QStringLiteral("Visita dal dentista"));
        QCOMPARE(row.value(QStringLiteral("note")).toString(), d.notes);
        QCOMPARE(row.value(QStringLiteral("orario")).toString(), QStringLiteral("09:30"));
        // An end time that was never set is stored as the blank mask.
        QCOMPARE(row.value(QStringLiteral("orario2")).toString(), QStringLiteral("  :  "));
        QCOMPARE(row.value(QStringLiteral("ricerca")).toString(), QStringLiteral("Rossi"));
        QCOMPARE(row.value(QStringLiteral("allegato")).toString(), d.attachment);
        QCOMPARE(row.value(QStringLiteral("anticipa")).toString(), QStringLiteral("Y"));
        QCOMPARE(row.value(QStringLiteral("sospeso")).toString(), QStringLiteral("Y"));
        // A new row starts never done: fatto holds the agenda day less 150000 days, and flagfatto
        // holds N.
        QCOMPARE(row.value(QStringLiteral("fatto")).toString(), Agenda.addDays(-150000).toString(Qt::ISODate));
        QCOMPARE(row.value(QStringLiteral("flagfatto")).toString(), QStringLiteral("N"));
        // A one-shot row with no birthday key leaves dayindex NULL.
        QVERIFY(row.value(QStringLiteral("dayindex")).isNull());
    }

    void upperFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Only a lower-case ASCII first letter is raised; an accented letter, a digit, a quote or
        // empty text stays as typed.
        QTest::newRow("lower ascii") << "visita" << "Visita";
        QTest::newRow("already upper") << "Visita" << "Visita";
        QTest::newRow("accented stays") << "èlite" << "èlite";
        QTest::newRow("digit") << "3 caffè" << "3 caffè";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("quote first") << "'ndrangheta" << "'ndrangheta";
    }
    void upperFirst()
    {
        QFETCH(QString, typed);
        QTEST(upperFirstAscii(typed), "stored");
    }

    void timeValidation_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("stored");
        // Every blank form is stored as the blank mask with a colon, and a lone hour digit is
        // padded, so " 9:05" becomes 09:05. Anything out of range or only partly typed is refused
        // and gives no stored value.
        QTest::newRow("blank mask") << "__:__" << true << "  :  ";
        QTest::newRow("blank spaces") << "  :  " << true << "  :  ";
        QTest::newRow("empty") << "" << true << "  :  ";
        QTest::newRow("plain") << "10:00" << true << "10:00";
        QTest::newRow("midnight") << "00:00" << true << "00:00";
        QTest::newRow("last minute") << "23:59" << true << "23:59";
        QTest::newRow("one hour digit") << " 9:05" << true << "09:05";
        QTest::newRow("out of range") << "25:70" << false << "";
        QTest::newRow("hour 24") << "24:00" << false << "";
        QTest::newRow("minute 60") << "12:60" << false << "";
        QTest::newRow("half typed") << "1_:__" << false << "";
        QTest::newRow("minutes half typed") << "12:3_" << false << "";
        QTest::newRow("no hour") << "__:30" << false << "";
        QTest::newRow("letters") << "ab:cd" << false << "";
    }
    void timeValidation()
    {
        QFETCH(QString, field);
        QFETCH(bool, valid);
        // toStored gives an empty optional when the field is refused.
        const auto stored = timetext::toStored(field, QLatin1Char(':'));
        QCOMPARE(stored.has_value(), valid);
        if (valid)
            QTEST(*stored, "stored");
    }

    // One rule for a time never typed, whoever reads it: the lists show
    // nothing and the alarm clock finds no time.
    void blankTimes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("blank");
        // Spaces, underscores, tabs and either separator all count as blank; half a time does not,
        // and neither does the lone control character.
        QTest::newRow("colon mask") << "  :  " << true;
        QTest::newRow("point mask") << "  .  " << true;
        QTest::newRow("typing mask") << "__:__" << true;
        QTest::newRow("null") << QString() << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("tab and separators") << "\t:." << true;
        QTest::newRow("a time") << "09:30" << false;
        QTest::newRow("half a time") << "  :30" << false;
        QTest::newRow("control character") << QString(QChar(0x85)) << false;
    }
    void blankTimes()
    {
        QFETCH(QString, stored);
        QFETCH(bool, blank);
        QCOMPARE(timetext::isBlank(stored), blank);
        QCOMPARE(timetext::shown(stored).isEmpty(), blank);
        // parse must find no time in any value that counts as blank.
        if (blank)
            QVERIFY(!timetext::parse(stored));
    }

    void updateKeepsOrResetsTheDoneState()
    {
        AppointmentArchive a;
        AppointmentStore store(a.db);
        // A monthly row on 5 May 2026.
        const qint64 key = store.insert(draftOf(Kind::Monthly, QDate(2026, 5, 5)), Agenda);
        Query done(a.db);
        // Marks the row done directly in the table, so the store has to carry that state through
        // the update.
        done.setSql(QStringLiteral("UPDATE VLarc66 SET fatto = '2026-05-05', flagfatto = 'Y'"));
        done.exec();

        auto stored = store.load(key, QLatin1Char(':'));
        QVERIFY(stored);
        stored->draft.description = QStringLiteral("bolletta luce");
        // The date is unchanged, so update keeps fatto and flagfatto and changes only the
        // description.
        store.update(key, stored->draft, Agenda);
        QCOMPARE(a.row(key).value(QStringLiteral("id")).toString(), QStringLiteral("Bolletta luce"));
        QCOMPARE(a.row(key).value(QStringLiteral("fatto")).toString(), QStringLiteral("2026-05-05"));
        QCOMPARE(a.row(key).value(QStringLiteral("flagfatto")).toString(), QStringLiteral("Y"));
        QCOMPARE(a.row(key).value(QStringLiteral("dayofmonth")).toString(), QStringLiteral("05"));

        stored->draft.date = QDate(2026, 5, 12);
        stored->draft.dayOfMonthText.clear(); // a new date shows its own day
        store.update(key, stored->draft, Agenda);
        // With a new date, dayofmonth follows it and the done state is reset to the never-done
        // pair.
        QCOMPARE(a.row(key).value(QStringLiteral("dayofmonth")).toString(), QStringLiteral("12"));
        QCOMPARE(a.row(key).value(QStringLiteral("fatto")).toString(), Agenda.addDays(-150000).toString(Qt::ISODate));
        QCOMPARE(a.row(key).value(QStringLiteral("flagfatto")).toString(), QStringLiteral("N"));
    }

    void loadGivesBackWhatWasSaved()
    {
        AppointmentArchive a;
        AppointmentStore store(a.db);
        AppointmentDraft d = draftOf(Kind::OneShot, QDate(2026, 3, 5), QStringLiteral("Cena"));
        d.timeFrom = QStringLiteral("20:00");
        d.timeTo = QStringLiteral("23:30");
        d.torment = true;
        d.notes = QStringLiteral("riga 1\nriga 2");
        const qint64 key = store.insert(d, Agenda);
        const auto s = store.load(key, QLatin1Char('.'));
        QVERIFY(s);
        QCOMPARE(s->draft.kind, Kind::OneShot);
        QCOMPARE(s->draft.date, d.date);
        QCOMPARE(s->draft.timeFrom, QStringLiteral("20.00")); // shown with today's separator
        QCOMPARE(s->draft.timeTo, QStringLiteral("23.30"));
        QVERIFY(s->draft.torment);
        QVERIFY(!s->draft.deleteAfter);
        QCOMPARE(s->draft.notes, d.notes);
        QVERIFY(!s->done.marked);
        // A key with no row gives an empty result.
        QVERIFY(!store.load(key + 100, QLatin1Char(':')));
    }

    void loadedExpiryIsNeverBeforeTheDate()
    {
        AppointmentArchive a;
        // Rows inserted directly: the first has no scadenza, and the second has a scadenza before
        // its date.
        const qint64 none = a.add({{QStringLiteral("flag"), QStringLiteral("O")}, {QStringLiteral("id"), QStringLiteral("x")},
                                   {QStringLiteral("datefull"), QDate(2099, 1, 1)}});
        const qint64 early = a.add({{QStringLiteral("flag"), QStringLiteral("O")}, {QStringLiteral("id"), QStringLiteral("y")},
                                    {QStringLiteral("datefull"), QDate(2026, 3, 5)},
                                    {QStringLiteral("scadenza"), QDate(2026, 3, 1)}});
        AppointmentStore store(a.db);
        // A missing expiry loads as the date itself, and an expiry earlier than the date is raised
        // to the date.
        QCOMPARE(store.load(none, QLatin1Char(':'))->draft.expiry, QDate(2099, 1, 1));
        QCOMPARE(store.load(early, QLatin1Char(':'))->draft.expiry, QDate(2026, 3, 5));
    }

    void yearlyBirthdayKeepsItsContact()
    {
        AppointmentArchive a;
        AppointmentStore store(a.db);
        AppointmentDraft d = draftOf(Kind::Yearly, QDate(1980, 6, 15), QStringLiteral("Compleanno di Anna"));
        // The birthday key is stored in dayindex.
        d.birthdayKey = QStringLiteral("42");
        d.hasStartYear = true;
        const qint64 key = store.insert(d, Agenda);
        QCOMPARE(a.row(key).value(QStringLiteral("dayindex")).toInt(), 42);
        auto s = store.load(key, QLatin1Char(':'));
        s->draft.date = QDate(1980, 6, 16);
        s->draft.birthdayKey.clear();
        // Updating with an empty key keeps the stored 42, while data follows the new date to
        // 06/16.
        store.update(key, s->draft, Agenda);
        QCOMPARE(a.row(key).value(QStringLiteral("dayindex")).toInt(), 42);
        QCOMPARE(a.row(key).value(QStringLiteral("data")).toString(), QStringLiteral("06/16"));
        // duplicate refuses a row linked to a contact, and the table still holds a single row.
        QCOMPARE(store.duplicate(key).outcome, AppointmentStore::DuplicateOutcome::LinkedToContact);
        QCOMPARE(a.scalar(QStringLiteral("SELECT COUNT(*) FROM VLarc66")), 1);
    }

    void duplicateCopiesEveryColumn()
    {
        AppointmentArchive a;
        AppointmentStore store(a.db);
        AppointmentDraft d = draftOf(Kind::Weekly, QDate(2026, 4, 2), QStringLiteral("Nuoto"));
        d.alternate = true;
        d.notes = QStringLiteral("cuffia");
        const qint64 key = store.insert(d, Agenda);
        Query done(a.db);
        done.setSql(QStringLiteral("UPDATE VLarc66 SET fatto = '2026-04-02', flagfatto = 'Y'"));
        done.exec();
        // The copy also carries the fatto and flagfatto set just above; codimp is the only column
        // that differs.
        const auto copy = store.duplicate(key);
        QCOMPARE(copy.outcome, AppointmentStore::DuplicateOutcome::Copied);
        QVERIFY(copy.codimp != key);
        QVariantMap original = a.row(key), dup = a.row(copy.codimp);
        original.remove(QStringLiteral("codimp"));
        dup.remove(QStringLiteral("codimp"));
        QCOMPARE(dup, original);
        // A key with no row reports Missing.
        QCOMPARE(store.duplicate(999).outcome, AppointmentStore::DuplicateOutcome::Missing);
    }

    void fullYears_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("years");
        // Only whole years count: the day before the anniversary gives 44, and the anniversary
        // itself gives 45.
        QTest::newRow("day before") << QDate(1980, 6, 15) << QDate(2025, 6, 14) << 44;
        QTest::newRow("the day") << QDate(1980, 6, 15) << QDate(2025, 6, 15) << 45;
        QTest::newRow("same day") << QDate(2025, 6, 15) << QDate(2025, 6, 15) << 0;
        QTest::newRow("earlier month") << QDate(1980, 6, 15) << QDate(2025, 5, 30) << 44;
        // A start in the future gives a negative count: 2025 minus 2030 is -5, and 15 June is
        // already past 1 January, so nothing more is taken off.
        QTest::newRow("future start") << QDate(2030, 1, 1) << QDate(2025, 6, 15) << -5;
        // Counting from 29 February, 28 February 2025 has not yet reached the anniversary, so the
        // result is 24.
        QTest::newRow("leap day") << QDate(2000, 2, 29) << QDate(2025, 2, 28) << 24;
    }
    void fullYears()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, date);
        QTEST(years::fullYears(start, date), "years");
    }

    void yearsTexts()
    {
        // The month names in the dialog text come from the Italian locale passed in.
        const Regional it(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(years::dialogText(QDate(1980, 6, 15), QDate(2025, 6, 15), it),
                 QStringLiteral("Conteggio anni: 45 - Periodo: 15 giu 1980 - 15 giu 2025"));
        // panelText takes no locale, and its count is followed by 26 spaces of padding.
        QCOMPARE(years::panelText(QDate(1980, 6, 15), QDate(2025, 6, 14)), QStringLiteral("44 anni") + QString(26, QLatin1Char(' ')));
    }
};

QTEST_GUILESS_MAIN(TestAppointmentStore)
#include "tst_appointmentstore.moc"
