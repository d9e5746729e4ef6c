/*
 * Drives the theme dialogs on a real MainWindow. ThemeChooser is tested on listing, deleting,
 * importing and applying a theme. ThemeEditor is tested on live font changes, preview cycling,
 * restoring fonts and setting a section colour. init gives each test a fresh ProgramDir,
 * MessageRecorder and window. cleanup resets them in reverse order of creation. Message boxes are
 * answered from the recorder's `answers` and read back through lastText() and count(). Folder and
 * colour choosers are answered through a Choosers responder, either scoped by FolderAnswer or set
 * inline.
 */
#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "TestSupport.h"

#include "app/ui/MainWindow.h"
#include "appearance/ThemeFolder.h"
#include "appearance/ui/ThemeChooser.h"
#include "appearance/ui/ThemeDresser.h"
#include "appearance/ui/ThemeEditor.h"
#include "appearance/ThemeFonts.h"
#include "appearance/ui/ThemePart.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Choosers.h"
#include "store/Settings.h"

#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {

// Theme folders are made under the themes root of programfolder::writablePath(), where the dialogs
// list them.
QString themeDir(const QString &name)
{
    return QDir(themefolder::root(programfolder::writablePath())).filePath(name);
}

void writeFile(const QString &path, const QByteArray &data)
{
    // Parent folders are made first, so writing "Blu/Fonts.txt" creates the theme folder too.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

void click(QWidget *w, const char *name)
{
    // A missing or disabled button fails the test and returns from the helper instead of clicking
    // a null or inert widget.
    auto *b = w->findChild<QToolButton *>(QString::fromLatin1(name));
    QVERIFY2(b, name);
    QVERIFY2(b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}

void pick(ThemeChooser &c, const QString &name)
{
    // The list shows each theme name in square brackets, so the search is for "[name]" exactly.
    const auto found = c.list()->findItems(QStringLiteral("[%1]").arg(name), Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    c.list()->setCurrentItem(found.first());
    QCOMPARE(c.selectedTheme(), name);
}

// While an instance lives, every folder chooser request is answered with `path`. The destructor
// removes the responder, so the scope bounds which clicks get that folder.
struct FolderAnswer {
    explicit FolderAnswer(const QString &path)
    {
        Choosers::setResponder([path](const Choosers::Request &) { return Choosers::Answer{path, {}}; });
    }
    ~FolderAnswer() { Choosers::setResponder(nullptr); }
};

} // namespace

class TestThemeDialogs : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<test::ProgramDir>();
        m_rec = std::make_unique<test::MessageRecorder>();
        m_window = std::make_unique<MainWindow>();
        test::comeForward(*m_window);
        m_themes = m_window->findChild<ThemePart *>();
        QVERIFY(m_themes);
        // Boxes raised while the window is built are forgotten, so each test's count() sees only
        // its own boxes.
        m_rec->asked.clear();
    }
    void cleanup()
    {
        m_window.reset();
        m_rec.reset();
        m_dir.reset();
    }

    // The list, the preview and the delete refusals of the base theme and
    // of the theme in use.
    void listAndDeleteRefusals()
    {
        writeFile(themeDir(QStringLiteral("Blu/Fonts.txt")), "BARRA (1,2,3)\r\n");
        ThemeChooser c(*m_window, *m_themes, m_window.get());
        c.show();
        // Blu, written just above, plus two more: default and scuro are both picked below.
        // Panel_TotFolders shows the count followed by three spaces.
        QCOMPARE(c.list()->count(), 3);
        QCOMPARE(c.findChild<QLabel *>(QStringLiteral("Panel_TotFolders"))->text(), QStringLiteral("3   "));
        QCOMPARE(c.title(), QStringLiteral("Tema in uso [default]"));
        // The theme in use is preselected. Its delete button is disabled, but deleteSelected()
        // called directly must still refuse with a box.
        QCOMPARE(c.selectedTheme(), QStringLiteral("default"));
        auto *del = c.findChild<QToolButton *>(QStringLiteral("SpeedButtonDelFolder"));
        QVERIFY(!del->isEnabled());
        QVERIFY(c.findChild<QLabel *>(QStringLiteral("Panel_NonDisponibile"))->isHidden());
        c.deleteSelected();
        QCOMPARE(m_rec->lastText(), QStringLiteral("Non posso eliminare il mio tema base!"));

        pick(c, QStringLiteral("Blu"));
        QVERIFY(c.findChild<QLabel *>(QStringLiteral("Panel_NonDisponibile"))->isVisible());
        QVERIFY(c.findChild<QToolButton *>(QStringLiteral("SpeedButtonProvaSound"))->isHidden());
        // Answering No to the deletion question leaves Blu in place.
        m_rec->answers = {false};
        click(&c, "SpeedButtonDelFolder");
        QVERIFY(QFileInfo::exists(themeDir(QStringLiteral("Blu"))));

        pick(c, QStringLiteral("scuro"));
        // Making scuro the theme in use through the settings store and readSettings gets its
        // deletion refused, even though click() found the button enabled.
        m_window->state().settingsStore().set(&Settings::themeName, QStringLiteral("scuro"));
        m_window->state().readSettings();
        click(&c, "SpeedButtonDelFolder");
        QCOMPARE(m_rec->lastText(), QStringLiteral("Non posso eliminare il tema attualmente in uso!"));
        QVERIFY(QFileInfo::exists(themeDir(QStringLiteral("scuro"))));

        pick(c, QStringLiteral("Blu"));
        m_rec->answers = {true};
        click(&c, "SpeedButtonDelFolder");
        QVERIFY(m_rec->lastText().startsWith(QStringLiteral("Elimino la cartella \"")));
        QVERIFY(!QFileInfo::exists(themeDir(QStringLiteral("Blu"))));
        QCOMPARE(c.list()->count(), 2);
    }

    // Import: a folder that is no theme is refused; an installed name asks
    // before overwriting and keeps the files the new copy lacks.
    void importFolder()
    {
        QTemporaryDir source;
        const QString verde = source.filePath(QStringLiteral("Verde"));
        writeFile(verde + QLatin1String("/add.bmp"), "x");
        ThemeChooser c(*m_window, *m_themes, m_window.get());
        c.show();
        {
            FolderAnswer answer(verde);
            click(&c, "SpeedButtonAddFolder");
        }
        // A folder with only add.bmp is refused and nothing is installed.
        QVERIFY(m_rec->lastText().endsWith(QStringLiteral("\" non contiene un tema valido!")));
        QVERIFY(!QFileInfo::exists(themeDir(QStringLiteral("Verde"))));

        writeFile(verde + QLatin1String("/Fonts.txt"), "BARRA (1,2,3)\r\n");
        writeFile(verde + QLatin1String("/Colors.clr"), "clGreen\r\n");
        // An installed Verde with old.bmp makes the import ask before overwriting. Answering No
        // copies nothing, and old.bmp must still be there after the accepted import.
        writeFile(themeDir(QStringLiteral("Verde/old.bmp")), "old");
        {
            FolderAnswer answer(verde);
            m_rec->answers = {true, false}; // the information box, then No
            click(&c, "SpeedButtonAddFolder");
            QCOMPARE(m_rec->lastText(), QStringLiteral("Sovrascrivere \"Verde\"?"));
            QVERIFY(!QFileInfo::exists(themeDir(QStringLiteral("Verde/add.bmp"))));
            m_rec->answers = {true};
            click(&c, "SpeedButtonAddFolder");
        }
        QCOMPARE(m_rec->lastText(), QStringLiteral("Il tema \"Verde\" è stato importato!"));
        for (const char *f : {"add.bmp", "old.bmp", "Fonts.txt", "Colors.clr"})
            QVERIFY2(QFileInfo::exists(themeDir(QStringLiteral("Verde/") + QLatin1String(f))), f);
        QVERIFY(!c.list()->findItems(QStringLiteral("[Verde]"), Qt::MatchExactly).isEmpty());
    }

    // "Applica": the theme goes in use and dresses the window; its own
    // alarm sound is offered unless it is already the alarm sound.
    void applyWithSound()
    {
        // Red with a white bottom-left corner, so the bitmap's transparent colour is not the whole
        // picture and the middle stays red.
        QImage red(24, 24, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.setPixelColor(0, 23, Qt::white);
        QVERIFY(QDir().mkpath(themeDir(QStringLiteral("Suono"))));
        QVERIFY(red.save(themeDir(QStringLiteral("Suono/add.bmp")), "BMP"));
        // Only the file's presence matters for the alarm offer, so four bytes are enough.
        writeFile(themeDir(QStringLiteral("Suono/Alarm.wav")), "RIFF");
        {
            ThemeChooser c(*m_window, *m_themes, m_window.get());
            c.show();
            pick(c, QStringLiteral("Suono"));
            QVERIFY(c.findChild<QToolButton *>(QStringLiteral("SpeedButtonProvaSound"))->isVisible());
            m_rec->answers = {true};
            // Return accepts the chooser and applies the selected theme. The single answer says
            // yes to the alarm sound offer.
            QTest::keyClick(&c, Qt::Key_Return);
            QCOMPARE(c.result(), int(QDialog::Accepted));
        }
        QCOMPARE(m_rec->count(), 1);
        QVERIFY(m_rec->lastText().startsWith(QStringLiteral("Il tema grafico che hai selezionato è provvisto anche di un suono d'allarme,\nvuoi")));
        const Settings &s = m_window->state().settings();
        QCOMPARE(s.themeName, QStringLiteral("Suono"));
        QCOMPARE(s.wavesound, QFileInfo(themeDir(QStringLiteral("Suono/Alarm.wav"))).absoluteFilePath());
        const auto *add = m_window->findChild<QToolButton *>(QStringLiteral("SpeedButtonAggMese"));
        // add.bmp alone dresses every "new" button, so the month button's middle turns red.
        QCOMPARE(ThemeDresser::currentPicture(add).pixelColor(12, 12), QColor(Qt::red));

        ThemeChooser again(*m_window, *m_themes, m_window.get());
        again.show();
        QCOMPARE(again.selectedTheme(), QStringLiteral("Suono"));
        // The theme's Alarm.wav is already the alarm sound, so using it again raises no box and
        // the count stays 1.
        click(&again, "SpeedButtonUse");
        QCOMPARE(m_rec->count(), 1);
    }

    // The editor: font changes show on the main window at once and are
    // written to Fonts.txt on closing (Esc too); the style "Indicatori"
    // raises the grid font to 12 points.
    void editorFonts()
    {
        {
            ThemeEditor e(*m_window, *m_themes, m_window.get());
            e.show();
            QCOMPARE(e.title(), QStringLiteral("Modifica tema - [default]"));
            auto *titleSize = e.findChild<QSpinBox *>(QStringLiteral("SpinEditSizeBarra"));
            // The title size spin box changes the main window's panel_credit font at once, before
            // the editor closes.
            titleSize->setValue(16);
            QCOMPARE(m_window->findChild<QLabel *>(QStringLiteral("panel_credit"))->font().pointSize(), 16);
            auto *gridSize = e.findChild<QSpinBox *>(QStringLiteral("SpinEditSizeGriglie"));
            gridSize->setValue(10);
            auto *style = e.findChild<QComboBox *>(QStringLiteral("ComboBoxGrigliaToday"));
            style->setCurrentIndex(2);
            // setCurrentIndex does not emit activated(), which only user interaction sends, so the
            // signal is emitted by hand. Index 2 is the style written as "indicatori", and it
            // raises the grid size from 10 to 12.
            emit style->activated(2);
            QCOMPARE(gridSize->value(), 12);
            auto *border = e.findChild<QCheckBox *>(QStringLiteral("CheckBoxLedBorder"));
            // The click lands 5 pixels from the left edge, where the check box indicator is drawn.
            QTest::mouseClick(border, Qt::LeftButton, {}, QPoint(5, border->height() / 2));
            QVERIFY(!border->isChecked());
            QTest::keyClick(&e, Qt::Key_Escape);
            QCOMPARE(e.result(), int(QDialog::Accepted));
        }
        // Closing with Esc still writes Fonts.txt. Index 2 holds the title size, 12 the grid size,
        // 22 the style word and 28 the LED border word. reloadTheme then reads them back into the
        // state.
        const QStringList lines = themefolder::readLines(themeDir(QStringLiteral("default/Fonts.txt")));
        QCOMPARE(lines.size(), 30);
        QCOMPARE(lines.at(2), QStringLiteral("16"));
        QCOMPARE(lines.at(12), QStringLiteral("12"));
        QCOMPARE(lines.at(22), QStringLiteral("indicatori"));
        QCOMPARE(lines.at(28), QStringLiteral("noborder"));
        m_themes->reloadTheme();
        QCOMPARE(m_window->state().gridStyle(), GridStyle::Indicatori);
        QVERIFY(!m_window->state().ledBorder);
        QCOMPARE(m_rec->count(), 0);
    }

    // The previews' backgrounds come round after ten clicks (seven for the
    // grids); "Ripristina Font" brings back Fonts.def and leaves the
    // indicator boxes alone; a section colour is written to Colors.clr.
    void editorPreviewsAndRestore()
    {
        ThemeEditor e(*m_window, *m_themes, m_window.get());
        e.show();
        auto *sections = e.findChild<QLabel *>(QStringLiteral("Label_sezioni"));
        auto *grids = e.findChild<QLabel *>(QStringLiteral("Label_griglie"));
        const QColor first = sections->palette().color(QPalette::Window);
        const QColor firstGrid = grids->palette().color(QPalette::Window);
        for (int i = 0; i < 10; ++i) {
            QTest::mouseClick(sections, Qt::LeftButton);
            // The sections preview differs from its first colour after each of the first nine
            // clicks and is back on it after the tenth.
            QCOMPARE(sections->palette().color(QPalette::Window) == first, i == 9);
        }
        for (int i = 0; i < 7; ++i)
            QTest::mouseClick(grids, Qt::LeftButton);
        QCOMPARE(grids->palette().color(QPalette::Window), firstGrid);
        QCOMPARE(e.previewIndex(ThemeEditor::Grids), 3);

        // The tab size changed to 18 returns to 10 from Fonts.def once the restore is confirmed.
        // The unchecked LED border box is left as it is.
        auto *border = e.findChild<QCheckBox *>(QStringLiteral("CheckBoxLedBorder"));
        border->setChecked(false);
        e.findChild<QSpinBox *>(QStringLiteral("SpinEditSizeTabs"))->setValue(18);
        m_rec->answers = {true};
        click(&e, "SpeedButtonRestoreFont");
        QCOMPARE(e.findChild<QSpinBox *>(QStringLiteral("SpinEditSizeTabs"))->value(), 10);
        QVERIFY(!border->isChecked());

        // The colour chooser answers red. Section 4 turns red in the state and is written at once
        // as "clRed" on line index 4 of Colors.clr.
        Choosers::setResponder([](const Choosers::Request &) { return Choosers::Answer{{}, QColor(Qt::red)}; });
        click(&e, "SpeedButton_TaskColor");
        Choosers::setResponder(nullptr);
        QCOMPARE(m_window->state().sectionColor(4), QColor(Qt::red));
        QCOMPARE(themefolder::readLines(themeDir(QStringLiteral("default/Colors.clr"))).value(4), QStringLiteral("clRed"));
        e.closeAndApply();
    }

private:
    // Created in init in this order and reset in reverse order in cleanup. m_themes points into
    // the window and is not owned.
    std::unique_ptr<test::ProgramDir> m_dir;
    std::unique_ptr<test::MessageRecorder> m_rec;
    std::unique_ptr<MainWindow> m_window;
    ThemePart *m_themes = nullptr;
};

QTEST_MAIN(TestThemeDialogs)
#include "tst_themedialogs.moc"
