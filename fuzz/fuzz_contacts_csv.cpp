// The delimited contact files ("Importa contatti"): bytes to text (cp1252 or
// UTF-8), lines, the legacy field split (double quotes become blanks, no
// quoting), a full export's mapping and a joined one.

#include "FuzzSupport.h"
#include "contacts/ContactCsv.h"
#include "contacts/ContactText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vk;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    if (contacttext::looksBinary(bytes))
        return 0;
    const QString text = contacttext::decode(bytes);
    const QStringList lines = contacttext::lines(text);
    contactcsv::Mapping joined;
    joined.at(QStringLiteral("ragsoc"), 0) = 0;
    joined.at(QStringLiteral("ragsoc"), 1) = 2;
    joined.at(QStringLiteral("ragsoc"), 2) = 40;
    joined.at(QStringLiteral("note"), 0) = 1;
    joined.at(QStringLiteral("gruppo"), 1) = 3;
    for (const QChar sep : {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('|')}) {
        for (const QString &line : lines) {
            const QStringList fields = contactcsv::fields(line, sep);
            const Contact full = contactcsv::compose(fields, contactcsv::Mapping::full(), QStringLiteral("Importati"));
            const Contact other = contactcsv::compose(fields, joined);
            // What goes in comes out again as one line of the export.
            (void)contactcsv::line(full, contactcsv::Layout::Full);
            (void)contactcsv::line(other, contactcsv::Layout::Split);
        }
    }
    return 0;
}
