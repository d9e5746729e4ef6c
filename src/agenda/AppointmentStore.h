#pragma once

#include "agenda/AppointmentDraft.h"
#include "agenda/DoneTracking.h"

#include <memory>
#include <optional>

namespace vk {

class Database;
class Query;

// An appointment as a modify dialog opens it.
struct StoredAppointment {
    qint64 codimp = 0;
    AppointmentDraft draft;
    DoneState done;
    QDate datefull;        // as stored (the draft's date falls back to today)
    QString dayIndexText;  // yearly: contact code of a birthday, else empty
};

// Writes appointments from dialog values: INSERT, UPDATE, DELETE and the
// duplicate of an existing row. Every value goes in as a parameter.
class AppointmentStore {
public:
    explicit AppointmentStore(Database &db) : m_db(db) {}

    // Inserts a new appointment; returns its codimp.
    qint64 insert(const AppointmentDraft &draft, const QDate &agendaDate);
    // Writes the dialog values over codimp; the done state is kept unless the
    // date changed, then it starts again from agendaDate.
    void update(qint64 codimp, const AppointmentDraft &draft, const QDate &agendaDate);
    void remove(qint64 codimp);

    // today (the clock's day) stands for a missing date and expiry.
    std::optional<StoredAppointment> load(qint64 codimp, QChar timeSeparator, const QDate &today = QDate());
    // The same from the row already read of "SELECT * FROM VLarc66".
    static std::optional<StoredAppointment> fromRow(const Query &row, qint64 codimp, QChar timeSeparator,
                                                    const QDate &today = QDate());

    enum class DuplicateOutcome { Copied, LinkedToContact, Missing };
    struct Duplicate {
        DuplicateOutcome outcome;
        qint64 codimp = 0; // the copy, when Copied
    };
    // A second row with every value of codimp (done state included) and a new
    // key. A yearly appointment linked to a contact is not copied.
    Duplicate duplicate(qint64 codimp);
    static QString linkedToContactMessage();

private:
    Database &m_db;
    // The insert statements, kept prepared while the store lives (a calendar
    // import inserts thousands of rows).
    std::shared_ptr<Query> m_inserts;
};

} // namespace vk
