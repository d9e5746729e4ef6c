#pragma once

#include "contacts/ContactCsv.h"
#include "contacts/ContactImport.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace vk::contactimport {

// A file offered to the import, as the organizer's dialog and the command
// line both read it: vCards, or the lines of a delimited text.
struct ContactFile {
    bool vcard = false;
    QVector<Incoming> cards; // a vCard file
    QStringList lines;       // a delimited text

    // Cards or lines in the file.
    int count() const { return int(vcard ? cards.size() : lines.size()); }
    // The fields of each line split at separator.
    QVector<QStringList> rows(QChar separator) const;
    // A delimited text as "Esporta" writes it whole: its header line, ";".
    bool isFullExport(QChar separator) const;

    static ContactFile fromText(const QString &text);
};

// Reads the file at path (any of the encodings the import accepts). False
// with error when it cannot be read; badInput then tells a file refused as
// input (not a regular file, too large) from one that could not be opened.
bool readFile(const QString &path, ContactFile &file, QString &error, bool *badInput = nullptr);

// The import of a file: its cards, or its lines under mapping split at
// separator. Throws
// DbError; see run() for the progress and the transactions.
ImportResult importFile(Database &db, const ContactFile &file, const contactcsv::Mapping &mapping, QChar separator,
                        const ImportOptions &options, const std::function<bool(int)> &progress = {});

} // namespace vk::contactimport
