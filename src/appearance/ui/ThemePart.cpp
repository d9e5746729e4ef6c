/*
 * Installs, loads and reloads the program's themes and puts the "Tema" box on the options tab. The
 * constructor builds the box with the chooser and editor buttons and hooks reloadTheme into the
 * shell's refresh. firstAppearance installs the base and dark themes when needed, falls back to
 * the base theme when the configured one has no folder, then loads it. loadTheme has a
 * ThemeDresser dress the window and then reads Colors.clr into the stored section colours. It
 * gathers every invalid value into one warning and finally emits themeLoaded. m_baseWritten is
 * shared by writeDefaultTheme and ensureInstalledThemes and limits the base write to one per run.
 */
#include "appearance/ui/ThemePart.h"

#include "appearance/ThemeFolder.h"
#include "appearance/ThemeWriter.h"
#include "appearance/ui/BuiltinThemes.h"
#include "appearance/ui/ThemeChooser.h"
#include "appearance/ui/ThemeEditor.h"
#include "appearance/ui/ThemeDresser.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ErrorBoundary.h"
#include "shell/ui/Shell.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

ThemePart::ThemePart(Shell &shell) : QObject(shell.dialogParent()), m_shell(shell)
{
    setObjectName(QStringLiteral("ThemePart"));
    // addOptionsBox may return null; then the label and buttons are never made, and loadTheme and
    // readOnlyChanged check those pointers for null before using them.
    if (QGroupBox *box = shell.addOptionsBox(QStringLiteral("Tema"), QStringLiteral("GroupBox_Tema"), true)) {
        auto *column = new QVBoxLayout(box);
        m_name = new QLabel(QStringLiteral("Tema [%1]").arg(themeName()), box);
        m_name->setObjectName(QStringLiteral("Label_NomeTema"));
        column->addWidget(m_name);
        auto *row = new QHBoxLayout;
        m_choose = toolButton(box, QStringLiteral("SpeedButtonCambiaTema"), QStringLiteral("colour"),
                              QStringLiteral("Permette di scegliere, importare ed eliminare i temi grafici del programma"),
                              QStringLiteral("Cambia"));
        m_edit = toolButton(box, QStringLiteral("SpeedButtonModificaTema"), QStringLiteral("modify"),
                            QStringLiteral("Permette di apportare modifiche ai caratteri, alla grafica e ai colori del tema in uso"),
                            QStringLiteral("Modifica "));
        row->addWidget(m_choose);
        row->addWidget(m_edit);
        row->addStretch(1);
        column->addLayout(row);
        connect(m_choose, &QToolButton::clicked, this, &ThemePart::openChooser);
        connect(m_edit, &QToolButton::clicked, this, &ThemePart::openEditor);
    }
    shell.addRefreshHook(this, [this] { reloadTheme(); });
}

QString ThemePart::themesRoot() const
{
    return themefolder::root(programfolder::writablePath());
}

QString ThemePart::themeName() const
{
    const QString name = m_shell.state().settings().themeName;
    // An empty setting means the base theme.
    return name.isEmpty() ? QString::fromLatin1(themefolder::BaseTheme) : name;
}

bool ThemePart::writeDefaultTheme()
{
    // The built-in look is written at most once per run: after it the
    // buttons wear a theme's pictures.
    if (m_baseWritten)
        return false;
    // The flag is set before the write, so a failed write is not tried again in this run either.
    m_baseWritten = true;
    const QString path = themefolder::themePath(themesRoot(), QString::fromLatin1(themefolder::BaseTheme), false);
    // False when no path comes back or when the write fails.
    return !path.isEmpty() && themewriter::write(path, builtinthemes::base(m_shell.dialogParent()));
}

bool ThemePart::writeDarkTheme()
{
    const QString path = themefolder::themePath(themesRoot(), darkThemeName(), false);
    return !path.isEmpty() && themewriter::write(path, builtinthemes::dark());
}

void ThemePart::ensureInstalledThemes()
{
    const QString root = themesRoot();
    QDir().mkpath(root);
    // The base theme is written only when it is incomplete, and the dark theme only in a run where
    // the base was written and no "scuro" folder is found.
    if (!themewriter::baseComplete(root))
        writeDefaultTheme();
    // The dark theme is installed once; a user who deleted it keeps it deleted
    // until the base theme is written again.
    if (m_baseWritten && themefolder::themePath(root, darkThemeName()).isEmpty())
        writeDarkTheme();
}

void ThemePart::firstAppearance()
{
    ensureInstalledThemes();
    // A theme name in the settings with no folder behind it is replaced by the base name; settings
    // are read again so that themeName() below returns the base.
    if (themefolder::themePath(themesRoot(), themeName()).isEmpty()) {
        const QString base = QString::fromLatin1(themefolder::BaseTheme);
        guarded(m_shell.dialogParent(), [&] {
            m_shell.state().settingsStore().set(&Settings::themeName, base);
            m_shell.state().readSettings();
        });
    }
    loadTheme(themeName());
}

void ThemePart::readOnlyChanged(bool on)
{
    // In read-only mode both theme buttons are hidden, so the chooser and the editor cannot be
    // opened from the box.
    if (m_choose)
        m_choose->setVisible(!on);
    if (m_edit)
        m_edit->setVisible(!on);
}

void ThemePart::openChooser()
{
    const QString root = themesRoot();
    // A failed mkpath only warns; the chooser opens anyway.
    if (!QDir().mkpath(root))
        Messages::warning(QStringLiteral("Abbiamo un bel problema! Non riesco a creare la cartella \"%1\"")
                              .arg(QDir::toNativeSeparators(QFileInfo(root).absoluteFilePath())),
                          m_shell.dialogParent());
    ThemeChooser chooser(m_shell, *this, m_shell.dialogParent());
    chooser.exec();
}

void ThemePart::openEditor()
{
    {
        // The inner block destroys the editor before the theme is loaded again, so the reload sees
        // whatever the editor left on disk.
        ThemeEditor editor(m_shell, *this, m_shell.dialogParent());
        editor.exec();
    }
    reloadTheme();
}

void ThemePart::reloadTheme()
{
    // When the theme in use is the base theme, it is simply loaded twice.
    loadTheme(QString::fromLatin1(themefolder::BaseTheme));
    loadTheme(themeName());
}

void ThemePart::loadTheme(const QString &name)
{
    // The label shows the configured theme, not name, so the "default" pass of reloadTheme still
    // shows the theme in use.
    if (m_name)
        m_name->setText(QStringLiteral("Tema [%1]").arg(themeName()));
    const QString path = themefolder::themePath(themesRoot(), name);
    if (path.isEmpty())
        return;
    ThemeDresser dresser(m_shell.dialogParent(), m_shell.state());
    // The fonts of the previous load go in, and the returned fonts replace them.
    ThemeDresser::Result r = dresser.dress(path, m_fonts);
    m_fonts = r.fonts;
    QStringList problems = r.problems;
    // Colour problems are appended to the dresser's, so a single warning lists both kinds.
    loadColours(path, problems);
    m_shell.relayout();
    if (!problems.isEmpty())
        Messages::warning(QStringLiteral("Il tema \"%1\" contiene valori non validi, che sono stati ignorati:\n%2")
                              .arg(name, problems.join(QLatin1Char('\n'))),
                          m_shell.dialogParent());
    // Emitted whenever a folder was found, problems or not; an empty path has already returned
    // without emitting.
    emit themeLoaded(name);
}

// The nine section colours of Colors.clr (a value that is no colour keeps
// the current one), stored with the theme's grid style, then LoadSettings.
void ThemePart::loadColours(const QString &themePath, QStringList &problems)
{
    AppState &state = m_shell.state();
    // Starting from the current colours lets an invalid line keep its current value.
    SectionColours colours = state.colours();
    const QString file = themefolder::filePath(themePath, QStringLiteral("Colors.clr"));
    if (file.isEmpty()) {
        // Without Colors.clr all nine colours become the standard ones.
        colours = SectionColours::standard();
    } else {
        // A shorter file yields empty strings for the missing lines through value(i).
        const QStringList lines = themefolder::readLines(file, SectionColours::Count);
        for (int i = 0; i < SectionColours::Count; ++i) {
            const QString text = lines.value(i).trimmed();
            if (const auto v = colourtext::fromText(text))
                colours.values[size_t(i)] = *v;
            else
                problems.append(QStringLiteral("%1, riga %2: %3")
                                    .arg(QDir::toNativeSeparators(file))
                                    .arg(i + 1)
                                    .arg(colourtext::invalidMessage(text)));
        }
    }
    // Without a database nothing is saved and settings are not reloaded, though loadTheme still
    // relayouts.
    if (!state.database())
        return;
    guarded(m_shell.dialogParent(), [&] { sectioncolours::save(*state.database(), colours); });
    // Settings are reloaded after the save so the saved colours take effect.
    m_shell.reloadSettings();
}

} // namespace vk
