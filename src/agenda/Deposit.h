#pragma once

#include <QDate>

namespace vk {

class Database;

// The deposit of one-shot appointments: rows moved from VLarc66 into
// VLshot80, where they take part in nothing, and back. Each move is one
// transaction: a failure leaves both tables as they were. Rows keep every
// column, codimp included.
class Deposit {
public:
    explicit Deposit(Database &db) : m_db(db) {}

    struct Counts {
        int inUse = 0;     // one-shot rows in VLarc66
        int deposited = 0; // rows in VLshot80
        int total() const { return inUse + deposited; }
    };
    Counts counts();

    // The earliest one-shot date, or today when there is none.
    QDate earliestOneShot(const QDate &fallback);

    // The moves; the two dates may come in either order and both are included.
    // Each returns the number of rows moved.
    int deposit(const QDate &from, const QDate &to);
    int fetch(const QDate &from, const QDate &to);
    int fetchAll();

private:
    int move(const QString &insert, const QString &remove, const QDate &from, const QDate &to, bool period);
    Database &m_db;
};

} // namespace vk
