#pragma once

#include "sync/DavServer.h"
#include "sync/SyncState.h"

#include <QList>
#include <QString>

namespace vk::sync {

// The collections asked for, by display name or path; empty: the default
// (the first calendar holding events; the same one or the first holding
// to-dos; the first address book).
struct SetupChoice {
    QString calendar;
    QString tasks;
    QString addressBook;
};

// Finds the collections of the account on the server and picks those asked
// for, making the missing ones. A calendar holding both events and to-dos
// is one collection for both ("AL"). Throws DavError.
QList<Collection> chooseCollections(DavServer &server, const SetupChoice &choice);

} // namespace vk::sync
