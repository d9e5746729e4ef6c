#pragma once

#include "contacts/Contact.h"
#include "contacts/ContactImport.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

namespace vk {

class Database;
struct ContactFilter;

// The contact files with ";" between the fields: the two export layouts
// and the delimited-text import.
namespace contactcsv {

enum class Layout { Full, Split };

// The header line and the line of one contact (no line break).
QString header(Layout layout);
QString line(const Contact &c, Layout layout);
// The whole file: header, then one line per contact, CR LF after each.
QString text(const QVector<Contact> &contacts, Layout layout);
// The name proposed by the save dialog (without extension): the group
// filter's text, else "Contatti", then "-" or "-spezzettati-", then the
// time stamp.
QString proposedName(Layout layout, const QString &groupFilter, const QDateTime &now);

// The contacts the list shows for the filter, in its order.
QVector<Contact> listed(Database &db, const ContactFilter &filter);

// The fields of one line: every double quote becomes a blank, then the
// line is cut at every separator; blanks are kept.
QStringList fields(const QString &line, QChar separator);

// The eleven contact columns of the import, in the order of the mapping
// table ("Nome", "Società", ..., "Gruppo").
const QStringList &importColumns();
// The first line of a full export: such a file maps itself.
QString fullHeader();

// For each of the eleven columns, the file positions (0-based) of its three
// slots; -1 leaves a slot unmapped.
struct Mapping {
    std::array<std::array<int, 3>, 11> positions;
    Mapping() { clear(); }
    void clear();
    int &at(const QString &column, int slot);
    int at(const QString &column, int slot) const;
    // Columns 1..11 of a full export on the first slots.
    static Mapping full();
    bool nameMapped() const { return positions[0][0] >= 0; }
};

// The values of one line under the mapping: the name and the other columns
// join the non-empty fields of their used slots with one blank (an empty
// field adds nothing); addGroup (when not empty) is added to the group
// after a blank.
Contact compose(const QStringList &fields, const Mapping &mapping, const QString &addGroup = {});

using contactimport::ImportOptions;
using contactimport::ImportResult;
using contactimport::Mode;

// The lines of a file under the mapping, run by contactimport::run (one
// transaction; see there). The first line, when skipped, counts as read.
ImportResult import(Database &db, const QVector<QStringList> &rows, const Mapping &mapping,
                    const ImportOptions &options, const std::function<bool(int)> &progress = {});

} // namespace contactcsv
} // namespace vk
