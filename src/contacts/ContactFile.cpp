/*
 * Loads an import file as either vCards or delimited text lines and sends its import down the
 * matching path. fromText decides the kind once from the text; importFile then passes cards to
 * run, and lines, split at the separator, to contactcsv::import with the mapping.
 */
#include "contacts/ContactFile.h"

#include "contacts/ContactText.h"
#include "contacts/ContactVCard.h"

namespace vk::contactimport {

QVector<QStringList> ContactFile::rows(QChar separator) const
{
    QVector<QStringList> rows;
    rows.reserve(lines.size());
    for (const QString &l : lines)
        rows << contactcsv::fields(l, separator);
    return rows;
}

bool ContactFile::isFullExport(QChar separator) const
{
    // Only a ";"-separated text whose first line equals fullHeader exactly counts; any other
    // separator or a header with an extra blank makes it an ordinary file.
    return !vcard && !lines.isEmpty() && separator == QLatin1Char(';') && lines.first() == contactcsv::fullHeader();
}

ContactFile ContactFile::fromText(const QString &text)
{
    ContactFile file;
    // Only one of cards and lines is filled and the other stays empty, which count relies on.
    file.vcard = vcard::looksLikeVCard(text);
    if (file.vcard)
        file.cards = vcard::read(text);
    else
        file.lines = contacttext::lines(text);
    return file;
}

bool readFile(const QString &path, ContactFile &file, QString &error, bool *badInput)
{
    QString text;
    if (!contacttext::readFile(path, text, error, nullptr, badInput))
        return false;
    // On a failed read the function returns before this assignment, so file keeps its earlier
    // content.
    file = ContactFile::fromText(text);
    return true;
}

ImportResult importFile(Database &db, const ContactFile &file, const contactcsv::Mapping &mapping, QChar separator,
                        const ImportOptions &options, const std::function<bool(int)> &progress)
{
    // For vCards the mapping and the separator play no part.
    if (file.vcard)
        return run(db, file.cards, options, progress);
    return contactcsv::import(db, file.rows(separator), mapping, options, progress);
}

} // namespace vk::contactimport
