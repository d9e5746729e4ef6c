#pragma once

// Shared by the benchmarks: the generated archive of appointments (fixed
// seed, around a fixed "today") and the timing of a measured step.

#include "agenda/DayPieces.h"
#include "store/ArchiveUi.h"
#include "store/Database.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QVariantMap>

#include <functional>

namespace vk::bench {

inline const QDate Today(2026, 5, 14);

// Opening an archive without anyone to answer: every question Yes.
struct SilentArchiveUi : ArchiveUi {
    bool question(const QString &) override { return true; }
    void information(const QString &) override {}
    void warning(const QString &) override {}
};

// The archive file of a benchmark run: the path of the second argument when
// one is given (replaced now and kept afterwards), else one in dir.
inline QString archivePath(int argc, char **argv, const QTemporaryDir &dir)
{
    const QString keep = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (keep.isEmpty())
        return dir.filePath(QStringLiteral("vkarc.abs"));
    QFile::remove(keep);
    return keep;
}

// The generated archive, a heavy user's ten years:
//  - 70 % one-shot appointments over the ten past years, 10 % of them
//    periods of up to two weeks, 0.5 % "X" ones in the coming 60 days;
//  - 0.02 % torment appointments from the last 60 days;
//  - the rest: half yearly (20 % without start year "NO", 10 % biennial,
//    half of them expiring), a quarter monthly (15 % bimonthly) and a
//    quarter weekly (30 % fortnightly); 97 % of monthly and weekly ones
//    expire, after one month to one year (courses, therapies, seasons);
//  - on every kind: 3 % suspended, 20 % announced ahead, 60 % of past ones
//    marked done, 70 % with a start time.
inline void generate(Database &db, int total)
{
    QRandomGenerator rnd(20260514);
    auto chance = [&](int percent) { return int(rnd.bounded(100)) < percent; };
    auto pastDay = [&](int days) { return Today.addDays(-int(rnd.bounded(days))); };
    Query q(db);
    q.keepPrepared();
    q.setSql(QStringLiteral(
        "INSERT INTO VLarc66 (id, dayofweek, dayindex, dayofmonth, datefull, data, orario, orario2, flag,"
        " fatto, flagfatto, anticipa, sospeso, flagscad, scadenza)"
        " VALUES (:id, :dayofweek, :dayindex, :dayofmonth, :datefull, :data, :orario, :orario2, :flag,"
        " :fatto, :flagfatto, :anticipa, :sospeso, :flagscad, :scadenza)"));
    const QVariant null(QMetaType::fromType<QString>());
    const int oneShots = total * 70 / 100;
    const int torment = qMax(1, total / 5000);
    const int rest = total - oneShots - torment;
    const int yearly = rest * 50 / 100, monthly = rest * 25 / 100;
    db.begin();
    for (int i = 0; i < total; ++i) {
        QVariantMap v{{"dayofweek", null}, {"dayindex", null}, {"dayofmonth", null}, {"data", null},
                      {"scadenza", null},  {"flagscad", "N"},  {"flagfatto", "N"},   {"anticipa", "N"},
                      {"sospeso", chance(3) ? "Y" : "N"}};
        QDate start = pastDay(3650);
        const bool timed = chance(70);
        v["orario"] = timed ? QStringLiteral("%1:%2").arg(7 + rnd.bounded(14), 2, 10, QChar('0')).arg(rnd.bounded(4) * 15, 2, 10, QChar('0'))
                            : QStringLiteral("  :  ");
        v["orario2"] = QStringLiteral("  :  ");
        v["anticipa"] = chance(20) ? "Y" : "N";
        QString flag;
        if (i < oneShots) {
            flag = "O";
            if (chance(10)) {
                v["flagscad"] = "Y";
                v["scadenza"] = Query::isoDate(start.addDays(1 + rnd.bounded(14)));
            } else if (rnd.bounded(1000) < 5) {
                start = Today.addDays(rnd.bounded(60));
                v["dayofweek"] = "X";
            }
        } else if (i < oneShots + torment) {
            flag = "O";
            v["dayofweek"] = "T";
            start = pastDay(60);
        } else {
            const int k = i - oneShots - torment;
            const StartMarkers markers = startMarkersOf(start);
            // Most monthly and weekly appointments of ten years have ended.
            if (k >= yearly ? chance(97) : chance(50)) {
                v["flagscad"] = "Y";
                v["scadenza"] = Query::isoDate(start.addDays(30 + rnd.bounded(335)));
            }
            if (k < yearly) {
                flag = "Y";
                v["data"] = start.toString("MM/dd");
                v["dayofmonth"] = chance(20) ? "NO" : "SI";
                if (chance(10))
                    v["dayofweek"] = markers.year;
            } else if (k < yearly + monthly) {
                flag = "M";
                v["dayofmonth"] = start.toString("dd");
                if (chance(15))
                    v["dayofweek"] = markers.month;
            } else {
                flag = "W";
                const DayPieces p = DayPieces::of(start);
                v["dayofweek"] = p.dddd;
                v["dayindex"] = p.dayIndex;
                if (chance(30))
                    v["dayofmonth"] = markers.week;
            }
        }
        v["flag"] = flag;
        v["id"] = QStringLiteral("Impegno %1").arg(i);
        v["datefull"] = Query::isoDate(start);
        const bool done = start < Today && chance(60);
        v["fatto"] = Query::isoDate(done ? start : start.addDays(-150000));
        v["flagfatto"] = done ? "Y" : "N";
        for (auto it = v.cbegin(); it != v.cend(); ++it)
            q.setText(it.key(), it.value().toString());
        q.exec();
    }
    db.commit();
}

// The size in megabytes named by the first argument, 1 without one.
inline int megabytesArgument(int argc, char **argv)
{
    return argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1;
}

// One line of the given megabytes of letters without a blank, the worst
// shape for a text layout.
inline QString blanklessLine(int megabytes)
{
    QString line;
    line.reserve(megabytes * 1024 * 1024);
    for (int i = 0; i < megabytes * 1024 * 1024; ++i)
        line += QChar(QLatin1Char('a' + i % 26));
    return line;
}

struct Timing {
    double ms = 0;
    int rows = 0;
};

// Runs fn in five batches of at least 100 ms (and one run) each; ms per run
// of the best batch, so that other work on the machine weighs less.
inline Timing timeIt(const std::function<int()> &fn)
{
    Timing best{1e300, 0};
    for (int batch = 0; batch < 5; ++batch) {
        QElapsedTimer t;
        t.start();
        int runs = 0;
        do {
            best.rows = fn();
            ++runs;
        } while (t.elapsed() < 100);
        best.ms = qMin(best.ms, double(t.nsecsElapsed()) / 1e6 / runs);
    }
    return best;
}

} // namespace vk::bench
