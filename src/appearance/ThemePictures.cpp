/*
 * Holds the theme's button-picture plan as one static ordered list of Set and Copy steps and runs
 * it against a Target. buttonPictureNames() and allPictureNames() derive file names from that
 * list. load() finds a theme file through fileOf(), checks its size from the header before
 * decoding, and makes the key colour transparent for .bmp glyphs. apply() walks the steps in order
 * and caches each loaded picture by name. A Copy step therefore copies whatever the source control
 * shows at that moment: a picture set by an earlier step, or one the control already had.
 */
#include "appearance/ThemePictures.h"

#include "appearance/ThemeFolder.h"

#include <QHash>
#include <QImageReader>

namespace vk::themepictures {

namespace {

// Builds a Set step; the names are plain ASCII, so Latin-1 conversion keeps them unchanged.
Step set(const char *picture, std::initializer_list<const char *> controls)
{
    Step s{Step::Set, QString::fromLatin1(picture), {}};
    for (const char *c : controls)
        s.controls.append(QString::fromLatin1(c));
    return s;
}

// Reuses set() for the name conversion and only changes the kind; source is now a control name,
// not a picture name.
Step copy(const char *from, std::initializer_list<const char *> controls)
{
    Step s = set(from, controls);
    s.kind = Step::Copy;
    return s;
}

// Order decides the result. SpeedButtonAddToday, for example, gets date_add in layer 1, add in
// layer 3 and today_add in layer 5, and the last of these that the theme holds wins. Each Copy in
// layer 1 runs after its source's Set, so SpeedButtonadShot takes date_add, or the earlier
// picture, before layer 3 gives it add.
std::vector<Step> buildSteps()
{
    return {
        // Layer 1: window buttons, the help picture and its copies on the
        // section hint buttons, the agenda, then its copies on the four
        // appointment sections.
        set("vk_about", {"SpeedButtonAbout"}),
        set("vk_fix", {"SpeedButtonTOP"}),
        set("vk_refresh", {"SpeedButtonAggiornaTutto"}),
        set("vk_iconize", {"SpeedButton_MINIMIZE"}),
        set("vk_minimize", {"SpeedButton_minimize_bar"}),
        set("vk_maximize", {"SpeedButtonWinSize"}),
        set("vk_kill", {"SpeedButtonEXIT"}),
        set("help_hint", {"SpeedButton_Help"}),
        copy("SpeedButton_Help",
             {"SpeedButtonHintShot", "SpeedButtonHintAnno", "SpeedButtonHelpMonth", "SpeedButtonHelpWeek",
              "SpeedButtonHintContact", "SpeedButtonHintNote", "SpeedButtonHintLista", "SpeedButtonHintOpzioni"}),
        set("date_add", {"SpeedButtonAddToday"}),
        set("date_del", {"SpeedButtonDelToday"}),
        set("date_mod", {"SpeedButtonModToday"}),
        set("date_exp", {"SpeedButtonEportToday"}),
        set("date_chk", {"SpeedButtonSvoltoToday"}),
        set("date_origin", {"SpeedButtonFollowToday"}),
        set("date_back", {"SpeedButton_DateBack"}),
        set("date_next", {"SpeedButtonNextDay"}),
        set("date_today", {"SpeedButtonToday"}),
        set("date_cal", {"SpeedButtonClendarioLato"}),
        set("print", {"SpeedButtonPrintToday"}),
        copy("SpeedButtonAddToday", {"SpeedButtonadShot"}),
        copy("SpeedButtonDelToday", {"SpeedButtonDelShot"}),
        copy("SpeedButtonModToday", {"SpeedButtonModShot"}),
        copy("SpeedButtonPrintToday", {"SpeedButtonDupliShot"}),
        set("invert", {"SpeedButtonOrderShot"}),
        set("date_dup", {"SpeedButtonDateDupli"}),
        copy("SpeedButtonAddToday", {"SpeedButtonAddYear", "SpeedButtonAggMese", "SpeedButtonAggWeek"}),
        copy("SpeedButtonDelToday", {"SpeedButtonDelyear", "SpeedButtonDelMese", "SpeedButtonDelWeek"}),
        copy("SpeedButtonModToday", {"SpeedButtonModYear", "SpeedButtonModMese", "SpeedButtonModWeek"}),
        copy("SpeedButtonPrintToday", {"SpeedButtonDupliYear", "SpeedButtonDupliMonth", "SpeedButtonDupliWeek"}),
        copy("SpeedButtonDateDupli", {"SpeedButtonPrintyear", "SpeedButtonPrintMese", "SpeedButtonPrintWeek"}),
        copy("SpeedButtonOrderShot", {"SpeedButtonOrderYear", "SpeedButtonOrderMonth", "SpeedButtonorderWeek"}),
        copy("SpeedButtonPrintToday", {"SpeedButtonPrintcontact"}),

        // Layer 2: contacts, notes, to-do and the help buttons.
        set("contact_add", {"SpeedButton_AddContact"}),
        set("contact_del", {"SpeedButtonDelContact"}),
        set("contact_mod", {"SpeedButtonModContact"}),
        set("contact_imp", {"SpeedButtonVKC"}),
        set("contact_exp", {"SpeedButtonCSV"}),
        set("contact_dup", {"SpeedButtonDupliContact"}),
        set("contact_email", {"SpeedButtonMailContact"}),
        set("contact_phone", {"SpeedButtonTele"}),
        set("contact_web", {"SpeedButtonWeb"}),
        set("contact_map", {"SpeedButtonGoMap"}),
        copy("SpeedButtonOrderShot", {"SpeedButtonOrderContact", "SpeedButtonOrderToDo", "SpeedButtonOrderNote"}),
        copy("SpeedButtonDateDupli", {"SpeedButtonDupliNote"}),
        set("note_add", {"SpeedButton_NuovaNota"}),
        set("note_del", {"SpeedButtonDelnote"}),
        set("note_mod", {"SpeedButtonmodNote"}),
        set("note_hidelist", {"SpeedButtonOpen"}),
        set("note_save", {"SpeedButtonUpdate"}),
        set("note_imp", {"SpeedButtonImportText"}),
        set("note_exp", {"SpeedButtonSaveAs"}),
        set("note_breakline", {"SpeedButton_Breakline"}),
        set("note_format", {"SpeedButton_Formatbar"}),
        set("note_restore", {"SpeedButtonRestoreNote"}),
        set("note_find", {"SpeedButtonFind"}),
        copy("SpeedButtonPrintToday", {"SpeedButtonPrintNote"}),
        set("todo_add", {"SpeedButtonAggToDo"}),
        set("todo_del", {"SpeedButtonDelToDo"}),
        set("todo_mod", {"SpeedButtonModToDo"}),
        set("todo_dup", {"SpeedButtonDupliToDo"}),
        set("todo_exp", {"SpeedButtonExportTodo"}),
        set("todo_chk", {"SpeedButtonCheckToDo"}),
        set("help_manual", {"SpeedButton_Manual"}),
        set("help_web", {"SpeedButtonHelpOnLine"}),
        copy("SpeedButtonPrintToday", {"SpeedButtonPrintToDo"}),

        // Layer 3: one picture for the same action of every section.
        set("add", {"SpeedButtonAddToday", "SpeedButtonadShot", "SpeedButtonAddYear", "SpeedButtonAggWeek",
                    "SpeedButtonAggMese", "SpeedButton_AddContact", "SpeedButton_NuovaNota", "SpeedButtonAggToDo"}),
        set("del", {"SpeedButtonDelToday", "SpeedButtonDelShot", "SpeedButtonDelyear", "SpeedButtonDelWeek",
                    "SpeedButtonDelMese", "SpeedButtonDelContact", "SpeedButtonDelnote", "SpeedButtonDelToDo"}),
        set("mod", {"SpeedButtonModToday", "SpeedButtonModShot", "SpeedButtonModYear", "SpeedButtonModWeek",
                    "SpeedButtonModMese", "SpeedButtonModContact", "SpeedButtonmodNote", "SpeedButtonModToDo"}),
        set("dup", {"SpeedButtonDateDupli", "SpeedButtonPrintyear", "SpeedButtonPrintWeek", "SpeedButtonPrintMese",
                    "SpeedButtonDupliContact", "SpeedButtonDupliToDo", "SpeedButtonDupliNote"}),
        set("imp", {"SpeedButtonVKC", "SpeedButtonImportText"}),
        set("exp", {"SpeedButtonCSV", "SpeedButtonEportToday", "SpeedButtonSaveAs", "SpeedButtonExportTodo"}),
        set("chk", {"SpeedButtonSvoltoToday", "SpeedButtonCheckToDo"}),

        // Layer 4: social page, special menu, donations.
        set("fb", {"SpeedButtonFB"}),
        set("key", {"SpeedButton_VaiSpeciale"}),
        copy("SpeedButton_VaiSpeciale", {"SpeedButtonCloseSpecial"}),
        set("piggy", {"SpeedButtonDonations"}),

        // Layer 5: one button each.
        set("contact_invert", {"SpeedButtonOrderContact"}),
        set("contact_print", {"SpeedButtonPrintcontact"}),
        set("contact_hint", {"SpeedButtonHintContact"}),
        set("note_print", {"SpeedButtonPrintNote"}),
        set("note_hint", {"SpeedButtonHintNote"}),
        set("note_dup", {"SpeedButtonDupliNote"}),
        set("note_invert", {"SpeedButtonOrderNote"}),
        set("todo_invert", {"SpeedButtonOrderToDo"}),
        set("todo_print", {"SpeedButtonPrintToDo"}),
        set("todo_hint", {"SpeedButtonHintLista"}),
        set("today_add", {"SpeedButtonAddToday"}),
        set("today_mod", {"SpeedButtonModToday"}),
        set("today_del", {"SpeedButtonDelToday"}),
        set("today_exp", {"SpeedButtonEportToday"}),
        set("today_print", {"SpeedButtonPrintToday"}),
        set("today_hint", {"SpeedButton_Help"}),
        set("option_hint", {"SpeedButtonHintOpzioni"}),
        set("day_add", {"SpeedButtonadShot"}),
        set("day_del", {"SpeedButtonDelShot"}),
        set("day_mod", {"SpeedButtonModShot"}),
        set("day_dup", {"SpeedButtonDateDupli"}),
        set("day_invert", {"SpeedButtonOrderShot"}),
        set("day_print", {"SpeedButtonDupliShot"}),
        set("day_hint", {"SpeedButtonHintShot"}),
        set("year_add", {"SpeedButtonAddYear"}),
        set("year_del", {"SpeedButtonDelyear"}),
        set("year_mod", {"SpeedButtonModYear"}),
        set("year_dup", {"SpeedButtonPrintyear"}),
        set("year_invert", {"SpeedButtonOrderYear"}),
        set("year_print", {"SpeedButtonDupliYear"}),
        set("year_hint", {"SpeedButtonHintAnno"}),
        set("month_add", {"SpeedButtonAggMese"}),
        set("month_del", {"SpeedButtonDelMese"}),
        set("month_mod", {"SpeedButtonModMese"}),
        set("month_dup", {"SpeedButtonPrintMese"}),
        set("month_invert", {"SpeedButtonOrderMonth"}),
        set("month_print", {"SpeedButtonDupliMonth"}),
        set("month_hint", {"SpeedButtonHelpMonth"}),
        set("week_add", {"SpeedButtonAggWeek"}),
        set("week_del", {"SpeedButtonDelWeek"}),
        set("week_mod", {"SpeedButtonModWeek"}),
        set("week_dup", {"SpeedButtonPrintWeek"}),
        set("week_invert", {"SpeedButtonorderWeek"}),
        set("week_print", {"SpeedButtonDupliWeek"}),
        set("week_hint", {"SpeedButtonHelpWeek"}),
    };
}

// Title-strip pictures: not part of any step, only listed by allPictureNames().
const char *const StripPictures[] = {"barra_mid", "barra_dx", "barra_sx", "barra_dx_s",
                                     "barra_sx_s", "barra_mid_s", "barra_mid_f", "barra_mid_x"};

} // namespace

const std::vector<Step> &steps()
{
    // Built once on the first call; every later call returns the same vector.
    static const std::vector<Step> all = buildSteps();
    return all;
}

QStringList buttonPictureNames()
{
    QStringList names;
    for (const Step &s : steps())
        if (s.kind == Step::Set && !names.contains(s.source + QLatin1String(".bmp")))
            names.append(s.source + QLatin1String(".bmp"));
    return names;
}

QStringList allPictureNames()
{
    QStringList names = buttonPictureNames();
    // The strip names are appended after the button names without a duplicate check.
    for (const char *p : StripPictures)
        names.append(QString::fromLatin1(p) + QLatin1String(".bmp"));
    return names;
}

int imageCount(const QImage &picture)
{
    // Example: a 38-pixel-wide picture counts as one image, a 40-pixel-wide one as two.
    return picture.width() >= 39 ? 2 : 1;
}

QString fileOf(const QString &themePath, const QString &name)
{
    // The first extension found wins: a theme holding both add.bmp and add.png uses add.bmp.
    for (const char *ext : {".bmp", ".png", ".svg"}) {
        const QString path = themefolder::filePath(themePath, name + QLatin1String(ext));
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QImage load(const QString &themePath, const QString &name, QSize maxSize, bool glyph)
{
    const QString path = fileOf(themePath, name);
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    // The format comes from the content, so a PNG saved under a .bmp name is still decoded.
    reader.setDecideFormatFromContent(true);
    // size() reads only the header; when the size cannot be known it is invalid and the picture is
    // rejected before decoding.
    const QSize size = reader.size();
    // Example: a 300x20 file is rejected under the button limits of 256x128.
    if (!size.isValid() || size.isEmpty() || size.width() > maxSize.width() || size.height() > maxSize.height())
        return {};
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The test uses the file extension, so a .png or .svg without alpha is left untouched.
    if (glyph && !image.hasAlphaChannel() && path.endsWith(QLatin1String(".bmp"))) {
        // Flat-button glyphs: the bottom-left pixel's colour is transparent.
        const QRgb key = image.pixel(0, image.height() - 1);
        // ARGB32 makes each scan line an array of 32-bit QRgb values, which the loop below writes
        // directly.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFFu) == (key & 0xFFFFFFu))
                    line[x] = 0;
        }
    }
    return image;
}

int apply(const QString &themePath, Target &target)
{
    // Caches by base name, so each picture is read at most once per call; a failed load is cached
    // as null and not retried.
    QHash<QString, QImage> read;
    int count = 0;
    for (const Step &s : steps()) {
        if (s.kind == Step::Copy) {
            // Reads the target's current picture, so the result depends on the steps already run
            // and on what the control held before apply().
            const QImage from = target.picture(s.source);
            if (from.isNull())
                continue;
            for (const QString &c : s.controls)
                target.setPicture(c, from);
            continue;
        }
        auto it = read.constFind(s.source);
        if (it == read.constEnd()) {
            // Pictures are read with the button limits and glyph transparency; count grows only on
            // the first successful read of a name.
            it = read.insert(s.source, load(themePath, s.source, QSize(MaxButtonWidth, MaxButtonHeight)));
            if (!it->isNull())
                ++count;
        }
        if (it->isNull())
            continue;
        for (const QString &c : s.controls)
            target.setPicture(c, *it);
    }
    // Counts distinct pictures read from the folder, not the controls changed.
    return count;
}

} // namespace vk::themepictures
