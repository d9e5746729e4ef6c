#include "MainWindowDriver.h"
#include "MessageRecorder.h"
#include "TestDesktop.h"
#include "TestSupport.h"
#include "Widgets.h"

#include "app/ui/MainWindow.h"
#include "platform/Autorun.h"
#include "platform/DesktopLinks.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/TrayIcon.h"
#include "shell/ui/Section.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
using vk::test::child;

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void writeText(const QString &path, const QString &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// The desktop folders of a test, never the user's own.
struct Folders {
    Folders() { desktoplinks::setFolders(dir.filePath("autostart"), dir.filePath("Scrivania")); }
    ~Folders()
    {
        desktoplinks::setFolders({}, {});
    }
    QTemporaryDir dir;
};
} // namespace

class TestDesktopActions : public QObject {
    Q_OBJECT
private slots:

    // "Autorun.inf" pressed on each kind of drive: the system drive is
    // refused naming it; a missing file is written after the question; the
    // program's own file is removed after its question; a foreign one is
    // overwritten only on Yes, and survives as autorun.old.
    void autorunFile()
    {
        test::ProgramDir program;
        Folders folders;
        test::MessageRecorder rec;
        test::TestDesktop desktop;
        MainWindow w({}, nullptr, nullptr, &desktop);
        test::comeForward(w);
        w.setActiveSection(SecSetup);
        auto *button = child<QToolButton>(w, "SpeedButton4");

        desktop.drive = "/";
        const int before = rec.count();
        button->click();
        QCOMPARE(rec.count(), before + 1);
        QCOMPARE(rec.lastText(), QString("Non posso generare il file \"autorun.inf\" nella radice di \"/\"\n"
                                         "Usa questa opzione solo dopo avermi copiato su un disco rimovibile!"));
        QVERIFY(!QFile::exists("/autorun.inf") || !readText("/autorun.inf").contains("Velmora"));

        QTemporaryDir drive;
        const QString file = drive.filePath("autorun.inf");
        desktop.drive = drive.path();
        rec.answers << false;
        button->click();
        QCOMPARE(rec.lastText(), QString("Generare il file \"%1\"").arg(file));
        QVERIFY(!QFile::exists(file));
        button->click();
        QCOMPARE(rec.lastText(),
                 QString("Il file di avvio automatico è stato generato. Usa questa stessa opzione per eliminarlo."));
        const QString ours = readText(file);
        QCOMPARE(ours.split("\r\n").value(1), QString("action=Esegui Velmora Organizer"));
        QCOMPARE(autorun::state(drive.path()), autorun::State::Ours);

        rec.answers << false;
        button->click();
        QCOMPARE(rec.lastText(), QString("Eliminare il file \"%1\"").arg(file));
        QVERIFY(QFile::exists(file));
        button->click();
        QCOMPARE(rec.lastText(), QString("Il file di avvio automatico è stato eliminato. Usa questa stessa opzione "
                                         "per rigenerarlo."));
        QVERIFY(!QFile::exists(file));

        const QString foreign = "[autorun]\r\nopen=setup.exe\r\n";
        writeText(file, foreign);
        rec.answers << false;
        button->click();
        QVERIFY(rec.lastText().startsWith("[autorun]\r\nopen=setup.exe"));
        QVERIFY(rec.lastText().endsWith("Vuoi sovrascrivere il testo di questo autorun con il mio?"));
        QCOMPARE(readText(file), foreign);
        QVERIFY(!QFile::exists(drive.filePath("autorun.old")));
        button->click();
        QVERIFY(rec.lastText().contains("generato"));
        QCOMPARE(autorun::state(drive.path()), autorun::State::Ours);
        QVERIFY(readText(drive.filePath("autorun.old")).startsWith(foreign));
    }

    // The program's folder as written into the file: relative to the drive,
    // with backslashes; empty when the program lies in the root.
    void autorunText_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("open");
        QTest::newRow("root") << "" << "open=\\vkOrganizer";
        QTest::newRow("nested") << "Tools/Agenda" << "open=Tools\\Agenda\\vkOrganizer";
        QTest::newRow("blanks") << "Mio Programma" << "open=Mio Programma\\vkOrganizer";
    }
    void autorunText()
    {
        QFETCH(QString, folder);
        QFETCH(QString, open);
        QTemporaryDir drive;
        const QString exe = QDir(drive.path()).filePath(folder.isEmpty() ? "vkOrganizer" : folder + "/vkOrganizer");
        const QStringList lines = autorun::text(drive.path(), exe).split("\r\n");
        QCOMPARE(lines.value(3), open);
        QCOMPARE(lines.value(6), "shell\\vmorg\\command=" + open.mid(5));
        QCOMPARE(lines.value(2), "icon=\\" + open.mid(5) + ",0");
    }

    // "Avvio automatico" and "Link sul Desktop" write desktop entries that
    // start the program, with a path holding blanks, quotes, a dollar sign
    // and a backquote, and nothing else: the entry is launched as the
    // desktop launches it and the program receives exactly its arguments.
    // A percent sign is doubled, as field codes require (GLib's launcher
    // refuses such a path before expanding it: it starts nothing).
    void desktopEntriesStartTheProgramOnly()
    {
        Folders folders;
        const QString gio = QStandardPaths::findExecutable("gio");
        QTemporaryDir dir;
        const QString folder = dir.filePath("Mio \"Velmora\" $HOME `x`");
        QVERIFY(QDir().mkpath(folder));
        const QString program = QDir(folder).filePath("vk Organizer's");
        const QString out = dir.filePath("argv.txt");
        writeText(program,
                  QString("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" \"$VELMORA_PROGRAM_DIR\" > '%1'\n").arg(out));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(desktoplinks::createStartupLink(program, {"CONTROLLO"}));
        QVERIFY(desktoplinks::createDesktopLink(program));
        const QString startup = QDir(desktoplinks::autostartFolder()).filePath(desktoplinks::fileName());
        const QString onDesktop = QDir(desktoplinks::desktopFolder()).filePath(desktoplinks::fileName());
        QVERIFY(readText(onDesktop).contains("\nName=Velmora Organizer\n"));
        QVERIFY(desktoplinks::entryText("/opt/100%/vk").contains("\nExec=/opt/100%%/vk\n"));
        if (gio.isEmpty())
            QSKIP("gio is not installed: the entries are not launched");
        // Each entry launched as the desktop launches it: what the program
        // received (its name, its arguments, its program folder if any).
        auto launchedWith = [&](const QString &entry) {
            QFile::remove(out);
            QProcess launch;
            launch.start(gio, {"launch", entry});
            if (!launch.waitForFinished(10000) || launch.exitCode() != 0)
                return QStringList{QString::fromLocal8Bit(launch.readAllStandardError())};
            if (!QTest::qWaitFor([&] { return QFile::exists(out) && readText(out).endsWith('\n'); }))
                return QStringList{"nothing started"};
            return readText(out).split('\n', Qt::SkipEmptyParts);
        };
        QCOMPARE(launchedWith(startup), (QStringList{program, "CONTROLLO"}));
        QCOMPARE(launchedWith(onDesktop), QStringList{program});
        // A portable copy started on a program folder of its own: its links
        // start it on that folder.
        const QString portable = dir.filePath("chiavetta $USB");
        programfolder::setOverride(portable);
        QVERIFY(desktoplinks::createStartupLink(program, {"CONTROLLO"}));
        QVERIFY(desktoplinks::createDesktopLink(program));
        programfolder::setOverride(QString());
        QCOMPARE(launchedWith(startup), (QStringList{program, "CONTROLLO", portable}));
        QCOMPARE(launchedWith(onDesktop), (QStringList{program, portable}));
    }

    // "Avvio automatico" shows whether the entry exists, not what the
    // settings say; ticking and clearing it writes and removes the entry.
    void autostartBoxFollowsTheEntry()
    {
        test::ProgramDir program;
        Folders folders;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        w.setActiveSection(SecSetup);
        auto *box = child<QCheckBox>(w, "CheckBox_Autostart");
        QVERIFY(!box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QVERIFY(desktoplinks::startupLinkExists());
        QVERIFY(QFile::remove(QDir(desktoplinks::autostartFolder()).filePath(desktoplinks::fileName())));
        w.reloadSettings();
        QVERIFY(!box->isChecked());
        box->click();
        QVERIFY(box->isChecked() && desktoplinks::startupLinkExists());
        box->click();
        QVERIFY(!desktoplinks::startupLinkExists());
    }

    // Without the manual the message names the site where to get it.
    void missingManual()
    {
        test::ProgramDir program;
        Folders folders;
        test::MessageRecorder rec;
        MainWindow w;
        test::comeForward(w);
        w.setActiveSection(SecSetup);
        child<QToolButton>(w, "SpeedButton_Manual")->click();
        QVERIFY(rec.lastText().startsWith("Il manuale non è installato. Se vuoi consultarlo scaricalo da http"));
        QVERIFY(rec.lastText().endsWith(" e copialo nella mia cartella."));
    }
};

QTEST_MAIN(TestDesktopActions)
#include "tst_desktopactions.moc"
