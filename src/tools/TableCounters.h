#pragma once

#include <QString>
#include <QVector>

namespace vk {

class Database;

// The archive counters: how many rows a section
// lists against how many its table holds, on the section's counter caption,
// and the total on the side label of the "Inserimenti" tab. Kinds: "O", "Y",
// "M", "W" (appointments), "C" contacts, "N" notes, "L" to-dos, "D" deposit.

// Announced through the shell by a section that counted its table again
// (Shell::announce()): the side counters of the day agenda follow.
struct TableTotal {
    QChar kind;
    qint64 total = 0;
};

struct TableCounters {
    struct Counter {
        QChar kind;
        QString table;          // VLarc66
        QString flag;           // "O", or empty: the whole table
        QString captionName;    // Panel_Shot (empty for the deposit)
        QString sideLabelName;  // Label_Conteggio_Giornalieri
        QString sidePrefix;     // "Giornalieri: "
    };

    static const QVector<Counter> &counters();
    static const Counter *counter(QChar kind);   // nullptr for an unknown kind

    // Rows of the kind's table, counted with COUNT(*); 0 for an unknown kind.
    static qint64 total(Database &db, QChar kind);
    // "3 / 120   " when a search lists fewer rows than the table holds,
    // "120   " when it lists them all.
    static QString caption(qint64 listed, qint64 total);
    // "Giornalieri: 120".
    static QString sideText(QChar kind, qint64 total);
};

} // namespace vk
