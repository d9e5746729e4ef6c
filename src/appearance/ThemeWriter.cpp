/*
 * Writes theme folders. basePictures() pairs each base button picture file with its control and an
 * icon name. ensureTextFiles() creates missing Fonts.txt and Colors.clr files and their .def
 * copies. write() replaces the text files, preview and pictures with given content. Before each
 * write, write() removes an existing file or link of that name, and it attempts every write even
 * after an earlier one failed. baseComplete() judges the base theme by a single file.
 */
#include "appearance/ThemeWriter.h"

#include "appearance/ThemeFolder.h"
#include "appearance/ThemeFonts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vk::themewriter {

namespace {

Picture pic(const char *file, const char *control, const char *icon)
{
    return {QString::fromLatin1(file), QString::fromLatin1(control), QString::fromLatin1(icon)};
}

// Leaves an existing target alone and reports success. exists() follows links, so the isSymLink()
// test also catches a broken link.
bool copyIfMissing(const QString &dir, const char *from, const char *to)
{
    const QString target = QDir(dir).filePath(QString::fromLatin1(to));
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
        return true;
    const QString source = themefolder::filePath(dir, QString::fromLatin1(from));
    // The source must be a plain file inside the folder, as filePath() accepts it; QFile::copy
    // does not overwrite.
    return !source.isEmpty() && QFile::copy(source, target);
}

} // namespace

const std::vector<Picture> &basePictures()
{
    // Built once on the first call. Several files share an icon name (add, delete, web, ...).
    static const std::vector<Picture> all = {
        pic("vk_about.bmp", "SpeedButtonAbout", "info"),
        pic("vk_fix.bmp", "SpeedButtonTOP", "pin"),
        pic("vk_refresh.bmp", "SpeedButtonAggiornaTutto", "refresh"),
        pic("vk_iconize.bmp", "SpeedButton_MINIMIZE", "tray"),
        pic("vk_minimize.bmp", "SpeedButton_minimize_bar", "minimize"),
        pic("vk_maximize.bmp", "SpeedButtonWinSize", "maximize"),
        pic("vk_kill.bmp", "SpeedButtonEXIT", "close"),
        pic("date_cal.bmp", "SpeedButtonClendarioLato", "calendar"),
        pic("date_back.bmp", "SpeedButton_DateBack", "back"),
        pic("date_next.bmp", "SpeedButtonNextDay", "next"),
        pic("date_today.bmp", "SpeedButtonToday", "today"),
        pic("date_origin.bmp", "SpeedButtonFollowToday", "up"),
        pic("date_add.bmp", "SpeedButtonAddToday", "add"),
        pic("date_del.bmp", "SpeedButtonDelToday", "delete"),
        pic("date_mod.bmp", "SpeedButtonModToday", "modify"),
        pic("date_exp.bmp", "SpeedButtonEportToday", "export"),
        pic("date_dup.bmp", "SpeedButtonDateDupli", "duplicate"),
        pic("date_chk.bmp", "SpeedButtonSvoltoToday", "done"),
        pic("contact_add.bmp", "SpeedButton_AddContact", "add"),
        pic("contact_del.bmp", "SpeedButtonDelContact", "delete"),
        pic("contact_mod.bmp", "SpeedButtonModContact", "modify"),
        pic("contact_dup.bmp", "SpeedButtonDupliContact", "duplicate"),
        pic("contact_imp.bmp", "SpeedButtonVKC", "import"),
        pic("contact_exp.bmp", "SpeedButtonCSV", "export"),
        pic("invert.bmp", "SpeedButtonOrderContact", "order"),
        pic("contact_phone.bmp", "SpeedButtonTele", "phone"),
        pic("contact_email.bmp", "SpeedButtonMailContact", "mail"),
        pic("contact_web.bmp", "SpeedButtonWeb", "web"),
        pic("contact_map.bmp", "SpeedButtonGoMap", "search"),
        pic("note_add.bmp", "SpeedButton_NuovaNota", "add"),
        pic("note_del.bmp", "SpeedButtonDelnote", "delete"),
        pic("note_mod.bmp", "SpeedButtonmodNote", "modify"),
        pic("note_hidelist.bmp", "SpeedButtonOpen", "list"),
        pic("note_save.bmp", "SpeedButtonUpdate", "save"),
        pic("note_imp.bmp", "SpeedButtonImportText", "import"),
        pic("note_exp.bmp", "SpeedButtonSaveAs", "export"),
        pic("note_breakline.bmp", "SpeedButton_Breakline", "wrap"),
        pic("note_format.bmp", "SpeedButton_Formatbar", "font"),
        pic("note_restore.bmp", "SpeedButtonRestoreNote", "undo"),
        pic("note_find.bmp", "SpeedButtonFind", "find"),
        pic("todo_add.bmp", "SpeedButtonAggToDo", "add"),
        pic("todo_del.bmp", "SpeedButtonDelToDo", "delete"),
        pic("todo_mod.bmp", "SpeedButtonModToDo", "modify"),
        pic("todo_dup.bmp", "SpeedButtonDupliToDo", "duplicate"),
        pic("todo_exp.bmp", "SpeedButtonExportTodo", "export"),
        pic("todo_chk.bmp", "SpeedButtonCheckToDo", "done"),
        pic("print.bmp", "SpeedButtonPrintToday", "print"),
        pic("help_hint.bmp", "SpeedButton_Help", "hint"),
        pic("help_manual.bmp", "SpeedButton_Manual", "manual"),
        pic("help_web.bmp", "SpeedButtonHelpOnLine", "web"),
        pic("piggy.bmp", "SpeedButtonDonations", "star"),
        pic("fb.bmp", "SpeedButtonFB", "web"),
        pic("key.bmp", "SpeedButton_VaiSpeciale", "special"),
    };
    return all;
}

void ensureTextFiles(const QString &themePath)
{
    const QDir dir(themePath);
    const QString fonts = dir.filePath(QStringLiteral("Fonts.txt"));
    // A default file is written only when there is neither a file nor a link of that name; the
    // results of these writes are not checked.
    if (!QFileInfo(fonts).exists() && !QFileInfo(fonts).isSymLink())
        themefolder::writeLines(fonts, themefonts::defaultLines());
    // Runs after Fonts.txt is ensured, so a freshly written default also becomes Fonts.def.
    copyIfMissing(themePath, "Fonts.txt", "Fonts.def");
    const QString colours = dir.filePath(QStringLiteral("Colors.clr"));
    if (!QFileInfo(colours).exists() && !QFileInfo(colours).isSymLink())
        sectioncolours::writeSet(colours, SectionColours::standard());
    copyIfMissing(themePath, "Colors.clr", "Colors.def");
}

bool write(const QString &themePath, const ThemeContent &content)
{
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(themePath))
        return false;
    const QDir dir(themePath);
    bool ok = true;
    // Removes a link or plain file of that name so the write creates a new file. A folder of that
    // name stays, the write into it then fails, and ok becomes false.
    auto replace = [&](const QString &name) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isSymLink() || QFileInfo(path).isFile())
            QFile::remove(path);
        return path;
    };
    for (const char *name : {"Fonts.txt", "Fonts.def"})
        ok = themefolder::writeLines(replace(QString::fromLatin1(name)), content.fonts) && ok;
    for (const char *name : {"Colors.clr", "Colors.def"})
        ok = sectioncolours::writeSet(replace(QString::fromLatin1(name)), content.colours) && ok;
    if (!content.preview.isNull())
        ok = content.preview.save(replace(QStringLiteral("preview.bmp")), "BMP") && ok;
    for (const auto &[file, image] : content.pictures)
        if (!image.isNull())
            ok = image.save(replace(file), "BMP") && ok;
    return ok;
}

bool baseComplete(const QString &themesRoot)
{
    // The base theme counts as complete when key.bmp, the last entry of basePictures(), is a plain
    // file in it.
    const QString base = themefolder::themePath(themesRoot, QString::fromLatin1(themefolder::BaseTheme));
    return !themefolder::filePath(base, QStringLiteral("key.bmp")).isEmpty();
}

} // namespace vk::themewriter
