// The contacts tab's files: the export menu of the listed contacts and the
// import dialog.

#include "platform/Clock.h"
#include "contacts/ContactLinks.h"
#include "contacts/ui/ContactExport.h"
#include "contacts/ui/ContactModel.h"
#include "contacts/ui/ContactSection.h"
#include "contacts/ui/ImportContactDialog.h"
#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "shell/ui/GroupFilterBar.h"

#include <QMenu>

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
        // Each action captures its layout by value; captions are decoded as UTF-8.
        m_exportMenu->addAction(QString::fromUtf8(item.caption), this, [this, layout] { exportContacts(layout); })
            ->setObjectName(QString::fromLatin1(item.name));
    }
}

void ContactSection::exportContacts(ExportLayout layout)
{
    // Does nothing on an empty list. When the save reports success, the first row is selected. The
    // last argument is true only outside read-only mode.
    if (m_model->rowCount() > 0
        && contactexport::save(this, state(), filter(), m_group->text(), layout, !shell().readOnly()))
        selectRow(0);
}

void ContactSection::openImport()
{
    if (!editingAllowed())
        return;
    auto *dialog = new ImportContactDialog(*state().database(), m_group->items(),
                                           contactlinks::picsFolder(state().programFolder),
                                           state().clock().today(), window());
    // After an import, the group filter is cleared first, so clearSearch ends with every contact
    // listed. The group field is refilled only when the import added a group.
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
