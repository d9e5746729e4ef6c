#pragma once

#include "contacts/ContactFilter.h"

#include <QString>

class QWidget;

namespace vk {

class AppState;

namespace contactexport {

// The three forms of the export menu.
enum class ExportLayout { Full, Split, VCard };

// "Esporta contatti": the contacts filter lists, as delimited text (full or
// split) or as vCards, into a file the user names (proposed after the
// group and the time, in the work folder). The file is made first, so that
// the save dialog can say when it will be UTF-8 rather than the Windows
// code page; an existing file is replaced only when the user agrees, and
// whole or not at all. keepUids: the new UIDs of the vCards are kept in
// the archive (not when it is open read-only). False when nothing was
// written.
bool save(QWidget *parent, AppState &state, const ContactFilter &filter, const QString &group, ExportLayout layout,
          bool keepUids);

} // namespace contactexport
} // namespace vk
