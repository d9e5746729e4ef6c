/*
 * Matches a note selection against a fixed list of command words, comparing the whole selection in
 * any case, so "DEL" is refused while "del file" is not.
 */
#include "notes/NoteLinks.h"

#include <QStringList>

namespace vk::notelinks {

bool isRefusedCommand(const QString &selection)
{
    static const QStringList Words = {
        QStringLiteral("format"), QStringLiteral("deltree"), QStringLiteral("delete"), QStringLiteral("del"),
        QStringLiteral("copy"),   QStringLiteral("move"),    QStringLiteral("xcopy"),  QStringLiteral("make"),
        QStringLiteral("dir"),    QStringLiteral("attrib"),  QStringLiteral("fdisk")};
    return Words.contains(selection, Qt::CaseInsensitive);
}

} // namespace vk::notelinks
