// The contacts tab's files: export of the listed contacts (full and split
// delimited text, vCard) and the import dialog.

#include "contacts/ContactCsv.h"
#include "platform/Clock.h"
#include "contacts/ContactLinks.h"
#include "contacts/ContactText.h"
#include "contacts/ContactVCard.h"
#include "contacts/ui/ContactModel.h"
#include "contacts/ui/ContactSection.h"
#include "contacts/ui/ImportContactDialog.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"
#include "shell/AppState.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"
#include "store/DbError.h"
#include "shell/ui/GroupFilterBar.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>

namespace vk {

void ContactSection::buildExportMenu()
{
    m_exportMenu = new QMenu(this);
    m_exportMenu->setObjectName(QStringLiteral("PopupMenuExpContact"));
    const struct {
        const char *name;
        const char *caption;
        ExportLayout layout;
    } items[] = {{"ExportContactCompleto", "CSV completo", ExportLayout::Full},
                 {"ExportContactSpezzatino", "CSV spezzettato [Beta]", ExportLayout::Split},
                 {"ExportContactVCard", "vCard (rubriche di telefoni e programmi)", ExportLayout::VCard}};
    for (const auto &item : items) {
        const ExportLayout layout = item.layout;
        m_exportMenu->addAction(QString::fromUtf8(item.caption), this, [this, layout] { exportContacts(layout); })
            ->setObjectName(QString::fromLatin1(item.name));
    }
}

void ContactSection::exportContacts(ExportLayout layout)
{
    if (m_model->rowCount() == 0)
        return;
    const bool vcf = layout == ExportLayout::VCard;
    const contactcsv::Layout csvLayout =
        layout == ExportLayout::Split ? contactcsv::Layout::Split : contactcsv::Layout::Full;
    // The file is made first: the save dialog can then say when it will be
    // UTF-8 rather than the Windows code page a user of these files expects.
    QByteArray bytes;
    contacttext::Encoding encoding = contacttext::Encoding::Cp1252;
    const bool read = guarded(this, [&] {
        const QVector<Contact> list = contactcsv::listed(*state().database(), filter());
        if (vcf)
            bytes = vcard::write(list, vcard::birthdayDates(*state().database()),
                                 vcard::uidsFor(*state().database(), list, !shell().readOnly()))
                        .toUtf8();
        else
            bytes = contacttext::encode(contactcsv::text(list, csvLayout), &encoding);
    });
    if (!read)
        return;
    const QString suffix = vcf ? QStringLiteral("vcf") : QStringLiteral("csv");
    const QString name = contactcsv::proposedName(csvLayout, m_group->text(), state().clock().now());
    QString fileType = QStringLiteral("vCard (*.vcf)");
    if (!vcf)
        fileType = encoding == contacttext::Encoding::Utf8
                       ? QStringLiteral("Testo delimitato in UTF-8: caratteri assenti dalla codifica Windows (*.csv)")
                       : QStringLiteral("Testo delimitato dal separatore di elenco (*.csv)");
    QString path = Choosers::saveFileNamed(QStringLiteral("Esporta contatti"), state().workFolder,
                                           name + QLatin1Char('.') + suffix, fileType, suffix, this,
                                           QStringLiteral("SaveDialogEsportaContatti"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + suffix;
    if (QFileInfo::exists(path) &&
        !Messages::question(QStringLiteral("Il file \"%1\" esiste già. Vuoi sostituirlo?").arg(QDir::toNativeSeparators(path)),
                            this))
        return;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        Messages::error(QStringLiteral("Non riesco a scrivere il file \"%1\":\r%2")
                            .arg(QDir::toNativeSeparators(path), f.errorString()),
                        this);
        return;
    }
    selectRow(0);
}

void ContactSection::openImport()
{
    if (!editingAllowed())
        return;
    auto *dialog = new ImportContactDialog(*state().database(), m_group->items(),
                                           contactlinks::picsFolder(state().programFolder),
                                           state().clock().today(), window());
    connect(dialog, &ImportContactDialog::imported, this, [this](const QString &addedGroup) {
        // The list shows everyone again, the new group in the group field.
        m_group->clearGroup();
        if (!addedGroup.isEmpty())
            m_group->fill();
        clearSearch();
        announceChange();
    });
    runDialog(dialog);
}

} // namespace vk
