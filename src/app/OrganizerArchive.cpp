#include "app/OrganizerArchive.h"

#include "agenda/AgendaIndexes.h"
#include "contacts/ContactIndexes.h"
#include "notes/NoteIndexes.h"
#include "store/Archive.h"
#include "store/PasswordHash.h"
#include "store/Settings.h"

namespace vk::organizer {

std::unique_ptr<Archive> makeArchive(ArchiveUi &ui)
{
    auto archive = std::make_unique<Archive>(ui);
    archive->addSchemaStep(&completeSchema, completeSchemaLayout());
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
