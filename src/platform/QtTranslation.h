#pragma once

#include <QString>

class QCoreApplication;

namespace vk::qttranslation {

// Qt's own Italian texts ("qtbase_it"), so that the buttons and captions
// that Qt writes itself (standard buttons, file, colour and print dialogs)
// speak Italian like the rest of the program. Looks in Qt's translations
// folder unless another folder is named. Returns false, leaving Qt's
// English texts, when the file is missing (the package
// qt6-translations-l10n is not installed). Installing twice is harmless.
bool install(QCoreApplication &app, const QString &folder = QString());

} // namespace vk::qttranslation
