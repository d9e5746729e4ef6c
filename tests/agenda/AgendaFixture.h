#pragma once

// A small archive of appointments written with plain SQL, the way another
// program following the storage conventions would write it: dates as
// "yyyy-mm-dd" text, empty texts as NULL (and, here and there, as ''),
// blank times as "  :  ".

#include "TestSupport.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <QMap>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace vk::test {

// Inserts one appointment; fields not given take the defaults of a plain
// never-done, active appointment without times. A null value writes NULL.
inline void addAppointment(Database &db, std::initializer_list<std::pair<const char *, const char *>> fields)
{
    QMap<QString, const char *> row{{"fatto", "1616-01-01"}, {"flagfatto", "N"}, {"anticipa", "N"},
                                    {"sospeso", "N"},        {"flagscad", "N"},  {"orario", "  :  "},
                                    {"orario2", "  :  "}};
    for (const auto &f : fields)
        row[QString::fromUtf8(f.first)] = f.second;
    QStringList cols, vals;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        cols << it.key();
        if (!it.value()) {
            vals << QStringLiteral("NULL");
        } else {
            QString v = QString::fromUtf8(it.value());
            vals << QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        }
    }
    execRaw(db, QStringLiteral("INSERT INTO VLarc66 (%1) VALUES (%2)").arg(cols.join(", "), vals.join(", ")));
}

inline void createAppointmentTable(Database &db)
{
    execRaw(db, schema::createStatement(schema::table(QStringLiteral("VLarc66"))));
}

// The rule cases: each description names what it tests.
inline void addRuleFixture(Database &db)
{
    // One-shot: a period from 10 to 12 March and a single day.
    addAppointment(db, {{"flag", "O"}, {"id", "periodo"}, {"datefull", "2026-03-10"}, {"flagscad", "Y"},
                        {"scadenza", "2026-03-12"}, {"orario", "08:00"}});
    addAppointment(db, {{"flag", "O"}, {"id", "singolo"}, {"datefull", "2026-03-10"}, {"flagscad", nullptr},
                        {"anticipa", "Y"}, {"orario", "09:00"}});
    // Monthly on day 31, from January.
    addAppointment(db, {{"flag", "M"}, {"id", "mese31"}, {"datefull", "2026-01-31"}, {"dayofmonth", "31"}});
    // Bimonthly, started in March (odd month: "DI").
    addAppointment(db, {{"flag", "M"}, {"id", "bimestrale"}, {"datefull", "2026-03-15"}, {"dayofmonth", "15"},
                        {"dayofweek", "DI"}, {"anticipa", "Y"}});
    // Fortnightly on Mondays, started in ISO week 10 ("PA"); 2026 has a week 53.
    addAppointment(db, {{"flag", "W"}, {"id", "quindicinale"}, {"datefull", "2026-03-02"},
                        {"dayofweek", "lunedì"}, {"dayofmonth", "PA"}, {"dayindex", "2"}, {"anticipa", "Y"}});
    // Biennial on 31 December, started in 2024 whose 31 December is in week 1 of 2025 ("DI").
    addAppointment(db, {{"flag", "Y"}, {"id", "biennale"}, {"datefull", "2024-12-31"}, {"data", "12/31"},
                        {"dayofmonth", "SI"}, {"dayofweek", "DI"}});
    // Yearly without start year, dated 2030; and one with a start year.
    addAppointment(db, {{"flag", "Y"}, {"id", "annualeNO"}, {"datefull", "2030-06-01"}, {"data", "06/01"},
                        {"dayofmonth", "NO"}, {"anticipa", "Y"}});
    addAppointment(db, {{"flag", "Y"}, {"id", "annualeSI"}, {"datefull", "2030-06-02"}, {"data", "06/02"},
                        {"dayofmonth", "SI"}, {"anticipa", "Y"}});
    // Torment from 7 March, announced ahead (the look-ahead ignores torment).
    addAppointment(db, {{"flag", "O"}, {"id", "tormento"}, {"datefull", "2026-03-07"}, {"dayofweek", "T"},
                        {"anticipa", "Y"}});
    // Weekly that expires on Monday 9 March.
    addAppointment(db, {{"flag", "W"}, {"id", "scaduto"}, {"datefull", "2026-01-05"}, {"dayofweek", "lunedì"},
                        {"flagscad", "Y"}, {"scadenza", "2026-03-09"}});
    // Suspended monthly on the 10th.
    addAppointment(db, {{"flag", "M"}, {"id", "sospeso"}, {"datefull", "2026-01-10"}, {"dayofmonth", "10"},
                        {"sospeso", "Y"}, {"anticipa", "Y"}});
    // Monthly on the 20th whose empty fields were written as '' instead of NULL.
    addAppointment(db, {{"flag", "M"}, {"id", "vuoti"}, {"datefull", "2026-01-20"}, {"dayofmonth", "20"},
                        {"dayofweek", ""}, {"flagscad", ""}, {"sospeso", ""}, {"flagfatto", ""},
                        {"anticipa", "Y"}});
    // Yearly on 29 February.
    addAppointment(db, {{"flag", "Y"}, {"id", "bisestile"}, {"datefull", "2024-02-29"}, {"data", "02/29"},
                        {"dayofmonth", "SI"}, {"dayofweek", nullptr}});
    // Monthly on the 11th, marked done on 11 February: pending on 11 March
    // (alarm list) but dropped by the start-up check for its flagfatto.
    addAppointment(db, {{"flag", "M"}, {"id", "fattoprima"}, {"datefull", "2026-01-11"}, {"dayofmonth", "11"},
                        {"fatto", "2026-02-11"}, {"flagfatto", "Y"}});
    // A one-shot marked done on its day, and a period marked done today.
    addAppointment(db, {{"flag", "O"}, {"id", "fattooggi"}, {"datefull", "2026-03-11"}, {"fatto", "2026-03-11"},
                        {"flagfatto", "Y"}});
    addAppointment(db, {{"flag", "O"}, {"id", "periodofatto"}, {"datefull", "2026-03-10"}, {"flagscad", "Y"},
                        {"scadenza", "2026-03-12"}, {"fatto", "2026-03-11"}, {"flagfatto", "Y"}});
    // One-shot to delete after its day, and one without a fatto at all.
    addAppointment(db, {{"flag", "O"}, {"id", "cancellami"}, {"datefull", "2026-03-09"}, {"dayofweek", "X"}});
    addAppointment(db, {{"flag", "O"}, {"id", "senzafatto"}, {"datefull", "2026-03-12"}, {"fatto", nullptr},
                        {"flagfatto", nullptr}});
    // Dates that cannot be read, in April 2031 (8 April is a Tuesday): an
    // unreadable fatto counts as never done, an unreadable scadenza as no
    // expiry.
    addAppointment(db, {{"flag", "O"}, {"id", "fattorotto"}, {"datefull", "2031-04-08"}, {"fatto", "mai"},
                        {"anticipa", "Y"}});
    addAppointment(db, {{"flag", "M"}, {"id", "fattobarre"}, {"datefull", "2031-01-08"}, {"dayofmonth", "08"},
                        {"fatto", "2031/04/08"}, {"anticipa", "Y"}});
    addAppointment(db, {{"flag", "W"}, {"id", "scadenzanulla"}, {"datefull", "2031-01-07"}, {"dayofweek", "martedì"},
                        {"flagscad", "Y"}, {"scadenza", nullptr}});
    addAppointment(db, {{"flag", "M"}, {"id", "scadenzarotta"}, {"datefull", "2031-01-08"}, {"dayofmonth", "08"},
                        {"flagscad", "Y"}, {"scadenza", "1.1.2031"}});
    addAppointment(db, {{"flag", "O"}, {"id", "periodorotto"}, {"datefull", "2031-04-01"}, {"flagscad", "Y"},
                        {"scadenza", "2031-4-3"}});
}

} // namespace vk::test
