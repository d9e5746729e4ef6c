#pragma once

#include <QString>

class QWidget;

namespace vk::attachmentui {

// Opens an attachment the user chose from a menu. Local files and folders
// and the allowed addresses open; a program or a desktop launcher asks
// first; an address of any other scheme is refused with a message naming
// it; a file found nowhere is reported. Returns true when something opened.
bool open(const QString &text, QWidget *parent, const QString &programFolder = QString());

} // namespace vk::attachmentui
