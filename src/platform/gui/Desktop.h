#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace vk::desktop {

// Hands a target to the system to open it, as a double click would: a file
// or folder path, a "mailto:" address, a web address ("http://...",
// "https://...", "www...."). Returns false when the target cannot be
// opened (a missing file or folder, an empty text, no program for it).
bool open(const QString &target);

// Hands a URL to the system as it is (no check of its scheme: callers
// decide what may be opened).
bool openUrl(const QUrl &url);

// The URL a target text stands for (a local file URL for paths); invalid
// for an empty text.
QUrl urlFor(const QString &target);

// Tests replace the system with a recorder; nullptr restores it.
using Opener = std::function<bool(const QUrl &)>;
void setOpener(Opener opener);

} // namespace vk::desktop
