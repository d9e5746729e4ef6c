/*
 * Loads Qt's Italian qtbase texts once per application and keeps the translator as a named child
 * of app.
 */
#include "platform/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vk::qttranslation {

bool install(QCoreApplication &app, const QString &folder)
{
    const char *name = "vkQtTranslation";
    // The object name marks an earlier install, so a repeat call returns true without loading
    // again.
    if (app.findChild<QTranslator *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
        return true;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto *translator = new QTranslator(&app);
    translator->setObjectName(QString::fromLatin1(name));
    if (!translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"), from)
        || !QCoreApplication::installTranslator(translator)) {
        // A translator that failed is deleted, so no unused child stays under app.
        delete translator;
        return false;
    }
    return true;
}

} // namespace vk::qttranslation
