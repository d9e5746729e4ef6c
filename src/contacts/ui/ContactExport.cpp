// The export of the address book's listed contacts into a file.

#include "contacts/ui/ContactExport.h"

#include "contacts/Contact.h"
#include "contacts/ContactCsv.h"
#include "contacts/ContactText.h"
#include "contacts/ContactVCard.h"
#include "platform/Clock.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "shell/ui/ErrorBoundary.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vk::contactexport {

// Returns true only when the file was written. It returns false on a failed read, a cancelled
// chooser, a refused overwrite or a write error, and shows a message for the last.
bool save(QWidget *parent, AppState &state, const ContactFilter &filter, const QString &group, ExportLayout layout,
          bool keepUids)
{
    const bool vcf = layout == ExportLayout::VCard;
    // Everything except Split, vCard included, uses the Full layout, which also shapes the
    // proposed file name.
    const contactcsv::Layout csvLayout =
        layout == ExportLayout::Split ? contactcsv::Layout::Split : contactcsv::Layout::Full;
    // The file is made first: the save dialog can then say when it will be
    // UTF-8 rather than the Windows code page a user of these files expects.
    QByteArray bytes;
    // Passed by pointer to encode, which reports the encoding it used; the file type text below
    // depends on it.
    contacttext::Encoding encoding = contacttext::Encoding::Cp1252;
    const bool read = guarded(parent, [&] {
        const QVector<Contact> list = contactcsv::listed(*state.database(), filter);
        if (vcf)
            bytes = vcard::write(list, vcard::birthdayDates(*state.database()),
                                 vcard::uidsFor(*state.database(), list, keepUids))
                        .toUtf8();
        else
            bytes = contacttext::encode(contactcsv::text(list, csvLayout), &encoding);
    });
    if (!read)
        return false;
    const QString suffix = vcf ? QStringLiteral("vcf") : QStringLiteral("csv");
    const QString name = contactcsv::proposedName(csvLayout, group, state.clock().now());
    QString fileType = QStringLiteral("vCard (*.vcf)");
    if (!vcf)
        fileType = encoding == contacttext::Encoding::Utf8
                       ? QStringLiteral("Testo delimitato in UTF-8: caratteri assenti dalla codifica Windows (*.csv)")
                       : QStringLiteral("Testo delimitato dal separatore di elenco (*.csv)");
    QString path = Choosers::saveFileNamed(QStringLiteral("Esporta contatti"), state.workFolder,
                                           name + QLatin1Char('.') + suffix, fileType, suffix, parent,
                                           QStringLiteral("SaveDialogEsportaContatti"));
    if (path.isEmpty())
        return false;
    // A name typed without a suffix gets the export's suffix, e.g. "rubrica" becomes
    // "rubrica.vcf".
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    if (QFileInfo::exists(path) &&
        !Messages::question(QStringLiteral("Il file \"%1\" esiste già. Vuoi sostituirlo?").arg(QDir::toNativeSeparators(path)),
                            parent))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file intact.
    QSaveFile f(path);
    // A short write counts as a failure, the same as a failed open or commit.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        Messages::error(QStringLiteral("Non riesco a scrivere il file \"%1\":\r%2")
                            .arg(QDir::toNativeSeparators(path), f.errorString()),
                        parent);
        return false;
    }
    return true;
}

} // namespace vk::contactexport
