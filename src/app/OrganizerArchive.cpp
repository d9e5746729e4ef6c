#include "app/OrganizerArchive.h"

#include "agenda/AgendaIndexes.h"
#include "contacts/ContactIndexes.h"
#include "notes/NoteIndexes.h"
#include "store/Archive.h"

namespace vk::organizer {

std::unique_ptr<Archive> makeArchive(ArchiveUi &ui)
{
    auto archive = std::make_unique<Archive>(ui);
    archive->addSchemaStep(&completeSchema);
    return archive;
}

void completeSchema(Database &db)
{
    AgendaIndexes::ensure(db);
    contactindexes::ensure(db);
    NoteIndexes::ensure(db);
}

} // namespace vk::organizer
