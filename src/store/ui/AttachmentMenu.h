#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;

namespace vk::attachmentmenu {

// One attachment entry of a menu, the text it opens and its caption (a
// fixed one, "Allegato 1"; empty: the name part of the text).
struct Entry {
    QAction *action;
    QString text;
    QString caption = {};
};

// Prepares the attachment entries of a menu as it opens: each entry shows
// its caption (a name part longer than a menu should be is shortened in
// the middle; captions are taken literally, no access keys), the whole
// text as its tip, and the icon the desktop gives the file or folder it
// names, or a neutral placeholder; an entry whose text is empty is hidden.
// Choosing an entry opens its text (connect once with connectOpen()).
void prepare(const QList<Entry> &entries, const QString &programFolder = QString());

// Makes the action open the attachment text that text() gives when chosen
// (attachmentui::open(): asks before a program, refuses unknown schemes).
void connectOpen(QAction *action, std::function<QString()> text);

} // namespace vk::attachmentmenu
