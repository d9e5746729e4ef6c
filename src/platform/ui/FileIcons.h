#pragma once

#include <QIcon>
#include <QString>

namespace vk::fileicons {

// The icon the desktop associates with an existing file or folder; the
// neutral placeholder when the path names nothing.
QIcon forPath(const QString &path);
// The neutral picture of an attachment that names no existing file.
QIcon placeholder();

} // namespace vk::fileicons
