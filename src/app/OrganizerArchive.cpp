#include "app/OrganizerArchive.h"

#include "agenda/AgendaIndexes.h"
#include "agenda/StorageForm.h"
#include "contacts/ContactIndexes.h"
#include "notes/NoteIndexes.h"
#include "store/Archive.h"
#include "store/ArchiveUi.h"
#include "store/PasswordHash.h"
#include "store/Settings.h"

namespace vk::organizer {

std::unique_ptr<Archive> makeArchive(ArchiveUi &ui)
{
    auto archive = std::make_unique<Archive>(ui);
    archive->useRecordedLayout(RecordedLayout);
    archive->addSchemaStep(&completeSchema, &completeSchemaLayout);
    // Weekday names and "mm/dd" written under another language become the
    // storage form once, after a copy of the archive is kept aside.
    Archive *opened = archive.get();
    archive->addSchemaStep(
        [opened](Database &db) {
            if (!storageform::needsConversion(db))
                return;
            const QString kept = opened->keepCopyAside(QStringLiteral("-prima-della-conversione"));
            const int rows = storageform::convert(db);
            opened->ui().warning(QStringLiteral("Nell'archivio %1 appuntamenti settimanali o annuali erano scritti con "
                                                "i nomi dei giorni o le date di un'altra lingua: li ho convertiti, "
                                                "così valgono con qualunque lingua del sistema.\n%2")
                                     .arg(rows)
                                     .arg(kept));
        },
        &storageform::layout);
    // A password an older version kept in clear becomes its hash at the
    // first opening, whichever program opens the archive first (an older
    // version may write one into an archive of the current layout).
    archive->addOpeningStep([](Database &db) {
        SettingsStore store(db);
        password::upgradeStored(store);
    });
    return archive;
}

QString completeSchemaLayout()
{
    return (AgendaIndexes::obsolete() + AgendaIndexes::statements() + contactindexes::statements()
            + QStringList{NoteIndexes::statement()})
        .join(QLatin1Char('\n'));
}

void completeSchema(Database &db)
{
    AgendaIndexes::ensure(db);
    contactindexes::ensure(db);
    NoteIndexes::ensure(db);
}

} // namespace vk::organizer
