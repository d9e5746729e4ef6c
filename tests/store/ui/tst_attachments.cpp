/*
 * Tests the attachment helpers: how attachment text is turned into a relative name, resolved to a
 * local file, a web address or a refusal, and opened. Also tests the menu and field that use those
 * helpers. Every test builds a fresh test::ProgramDir with its allegati and attaches folders.
 * OpenRecorder replaces the system opener, so each open is only recorded, never launched.
 * Responders for the file choosers and the message boxes stand in for the user, so the field and
 * the menu run with no dialog on screen.
 */
#include "MessageRecorder.h"
#include "TestSupport.h"

#include "platform/gui/Desktop.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/FileIcons.h"
#include "store/gui/Attachment.h"
#include "shell/ui/AttachmentField.h"
#include "store/ui/AttachmentMenu.h"
#include "store/ui/AttachmentOpener.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
// Creates an empty file, and any missing parent folders first, so that a name like "attaches/a
// b/x" works on an empty ProgramDir. QVERIFY in a void helper fails the test but only returns from
// the helper, not from the caller.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Records what the system was asked to open.
struct OpenRecorder {
    // Only one opener is active at a time, so a second recorder would take over from the first.
    // The destructor sets the opener back to nullptr, so a later test never sees this test's list.
    OpenRecorder()
    {
        desktop::setOpener([this](const QUrl &u) {
            opened << u;
            // Reporting success lets open() return true, so the tests can check the return value
            // and the recorded URL together.
            return true;
        });
    }
    ~OpenRecorder() { desktop::setOpener(nullptr); }
    QList<QUrl> opened;
};
} // namespace

class TestAttachments : public QObject {
    Q_OBJECT
private slots:
    // The rows use "/opt/vk" as the program folder. A path inside allegati or attaches loses that
    // prefix: "/opt/vk/attaches/a b/è.txt" becomes "a b/è.txt". Backslashes count as separators. A
    // path elsewhere, an address, and the folder itself pass through unchanged.
    void relativeRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in allegati") << "/opt/vk/allegati/doc.pdf" << "doc.pdf";
        QTest::newRow("in attaches subfolder") << "/opt/vk/attaches/a b/è.txt" << "a b/è.txt";
        QTest::newRow("backslashes") << "\\opt\\vk\\allegati\\doc.pdf" << "doc.pdf";
        QTest::newRow("elsewhere") << "/home/u/doc.pdf" << "/home/u/doc.pdf";
        QTest::newRow("address") << "http://www.example.org" << "http://www.example.org";
        QTest::newRow("folder itself") << "/opt/vk/allegati" << "/opt/vk/allegati";
    }
    void relativeRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(attachment::relativeText(text, "/opt/vk"), expected);
    }

    // None of these failures shows a box. The test does not set up a MessageRecorder, so a box
    // here would have no responder.
    void openFallsBackSilently()
    {
        test::ProgramDir dir;
        OpenRecorder rec;
        // Nothing at all: every fall-back is tried, nothing opens, no error.
        QVERIFY(!attachment::open("/nowhere/missing.txt", dir.path()));
        QVERIFY(rec.opened.isEmpty());
        // An empty text is also refused with false rather than opening the program folder.
        QVERIFY(!attachment::open(QString(), dir.path()));

        // A relative name found below attaches.
        touch(dir.file("attaches/rapporto finale.pdf"));
        // The name has no folder part, so it is looked up below attaches. It is recorded as a
        // local-file URL of the full path.
        QVERIFY(attachment::open("rapporto finale.pdf", dir.path()));
        QCOMPARE(rec.opened.size(), 1);
        QCOMPARE(rec.opened.last().toLocalFile(), dir.file("attaches/rapporto finale.pdf"));

        // A full path from another machine: its file name below allegati.
        touch(dir.file("allegati/città.odt"));
        // A Windows path from another machine does not exist here, so only its file name is kept
        // and is found below allegati.
        QVERIFY(attachment::open("C:\\Documenti\\città.odt", dir.path()));
        QCOMPARE(rec.opened.last().toLocalFile(), dir.file("allegati/città.odt"));
    }

    void openAddressesAndFolders()
    {
        test::ProgramDir dir;
        OpenRecorder rec;
        QVERIFY(attachment::open("mailto:mario@example.org", dir.path()));
        QCOMPARE(rec.opened.last(), QUrl("mailto:mario@example.org"));
        QVERIFY(attachment::open("http://www.example.org/a b", dir.path()));
        QCOMPARE(rec.opened.last().scheme(), QStringLiteral("http"));
        QVERIFY(attachment::open("www.example.org", dir.path()));
        QCOMPARE(rec.opened.last(), QUrl("http://www.example.org"));
        QDir().mkpath(dir.file("cartella con spazi ù"));
        // A folder opens like a file, as a local-file URL. Spaces and non-ASCII letters survive
        // the round trip through QUrl.
        QVERIFY(attachment::open(dir.file("cartella con spazi ù"), dir.path()));
        QCOMPARE(rec.opened.last().toLocalFile(), dir.file("cartella con spazi ù"));
    }

    // What an attachment may stand for: local files and folders (relative
    // ones below the attachment folders only) and the addresses of a few
    // schemes; anything else is refused, naming what was refused.
    void schemeTable_data()
    {
        // "%1" is replaced with the real program folder in schemeTable, because the folder is only
        // known once ProgramDir has been created.
        QTest::addColumn<QString>("text");     // %1 = the program folder
        // The kind is stored and compared as an int, so the column needs only a built-in type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");   // the URL to open, or what is refused
        using K = attachment::Target::Kind;
        auto row = [](const char *name, const QString &text, K kind, const QString &detail) {
            QTest::newRow(name) << text << int(kind) << detail;
        };
        // The space in the path comes back as %20, because schemeTable compares QUrl::FullyEncoded
        // text.
        row("http", "http://example.org/a b", K::Address, "http://example.org/a%20b");
        // The scheme is case-insensitive and comes back in lower case.
        row("https, upper case", "HTTPS://example.org", K::Address, "https://example.org");
        row("ftp", "ftp://ftp.example.org/f.zip", K::Address, "ftp://ftp.example.org/f.zip");
        row("mailto", "mailto:mario@example.org", K::Address, "mailto:mario@example.org");
        row("tel", "tel:+39061234567", K::Address, "tel:+39061234567");
        row("callto", "callto:mario.rossi", K::Address, "callto:mario.rossi");
        row("skype", "skype:mario.rossi?call", K::Address, "skype:mario.rossi?call");
        row("www", "www.example.org", K::Address, "http://www.example.org");
        row("javascript", "javascript:alert(1)", K::Refused, "javascript:");
        row("smb", "smb://server/share/doc.txt", K::Refused, "smb:");
        row("data", "data:text/html,<b>x</b>", K::Refused, "data:");
        row("custom handler", "steam://run/10", K::Refused, "steam:");
        // A file URL is accepted only for this machine, as the next row shows. A named host is
        // refused and reported with that host.
        row("file on another host", "file://server/share/doc.txt", K::Refused, "file://server");
        row("file of this machine", "file://%1/allegati/doc.txt", K::Local, "%1/allegati/doc.txt");
        row("absolute path", "%1/allegati/doc.txt", K::Local, "%1/allegati/doc.txt");
        row("relative, below allegati", "doc.txt", K::Local, "%1/allegati/doc.txt");
        row("drive path of another machine", "C:\\Documenti\\doc.txt", K::Local, "%1/allegati/doc.txt");
        // solo-qui.txt exists only in the current directory, which schemeTable sets to "corrente".
        // The row shows that the current directory is never searched.
        row("relative, only in the current directory", "solo-qui.txt", K::Missing, "");
        row("missing", "/nowhere/x.txt", K::Missing, "");
        // Text that is only blanks yields None, not Missing.
        row("empty", "  ", K::None, "");
    }
    void schemeTable()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        test::ProgramDir dir;
        touch(dir.file("allegati/doc.txt"));
        touch(dir.file("corrente/solo-qui.txt"));
        // The current directory is put back before any QCOMPARE. A failing comparison returns at
        // once and would otherwise leave the next rows running in "corrente".
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.file("corrente"));
        const attachment::Target t = attachment::resolve(QString(text).replace("%1", dir.path()), dir.path());
        QDir::setCurrent(before);
        detail.replace("%1", dir.path());
        QCOMPARE(int(t.kind), kind);
        // Missing and None rows check only the kind, so their detail column stays empty.
        if (t.kind == attachment::Target::Kind::Refused)
            QCOMPARE(t.refused, detail);
        else if (t.kind == attachment::Target::Kind::Local)
            QCOMPARE(t.path, detail);
        else if (t.kind == attachment::Target::Kind::Address)
            QCOMPARE(t.url.toString(QUrl::FullyEncoded), detail);
    }

    // From the menu: a refused address says why and opens nothing; a
    // program or a desktop launcher asks first.
    void menuRefusesAndAsks()
    {
        test::ProgramDir dir;
        OpenRecorder rec;
        test::MessageRecorder box;
        QMenu menu;
        QAction *entry = menu.addAction("Allegato");
        QString text;
        // The getter is read each time the action fires, so changing text between triggers changes
        // what the one entry opens.
        attachmentmenu::connectOpen(entry, [&] { return text; });

        text = "javascript:alert(document.cookie)";
        entry->trigger();
        QVERIFY(rec.opened.isEmpty());
        QCOMPARE(box.count(), 1);
        QCOMPARE(box.asked.last().kind, Messages::Kind::Warning);
        // The warning quotes the scheme that was refused, here "javascript:".
        QVERIFY(box.lastText().contains("\"javascript:\""));

        touch(dir.file("allegati/installa.sh"));
        // The owner execute bit makes the script count as a program, so it must ask before
        // opening.
        QFile::setPermissions(dir.file("allegati/installa.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        touch(dir.file("allegati/avvia.desktop"));
        for (const char *program : {"installa.sh", "avvia.desktop"}) {
            text = QString::fromLatin1(program);
            // The answers are reset for each file. The first call is refused with false and opens
            // nothing. The second call is answered true and opens the file.
            box.answers = {false};
            const int asked = box.count();
            attachmentui::open(text, &menu, dir.path());
            QCOMPARE(box.count(), asked + 1);
            QCOMPARE(box.asked.last().kind, Messages::Kind::Question);
            QVERIFY(rec.opened.isEmpty());
            box.answers = {true};
            QVERIFY(attachmentui::open(text, &menu, dir.path()));
            QCOMPARE(rec.opened.last().toLocalFile(), dir.file(QStringLiteral("allegati/") + program));
            rec.opened.clear();
        }

        // A plain document opens without a word.
        touch(dir.file("allegati/lettera.odt"));
        const int asked = box.count();
        QVERIFY(attachmentui::open("lettera.odt", &menu, dir.path()));
        // An ordinary document adds no box at all, so the count stays where it was.
        QCOMPARE(box.count(), asked);
        QCOMPARE(rec.opened.size(), 1);
    }

    void fieldKeepsFilesOfTheAttachmentFoldersRelative()
    {
        test::ProgramDir dir;
        touch(dir.file("allegati/lettera.txt"));
        AttachmentField field;
        field.setProgramFolder(dir.path());
        // The edit and button object names are checked: a field built without a suffix uses
        // "Edit_Allegato".
        QCOMPARE(field.edit()->objectName(), QStringLiteral("Edit_Allegato"));
        QVERIFY(!field.clearButton()->isEnabled());

        Choosers::setResponder([&](const Choosers::Request &r) {
            // QCOMPARE expands to a plain return on failure, which cannot compile inside a lambda
            // that returns an Answer. Wrapping it in a void lambda that runs at once keeps the
            // check.
            [&] { QCOMPARE(r.title, QStringLiteral("Allega file")); }();
            return Choosers::Answer{dir.file("allegati/lettera.txt"), {}};
        });
        field.fileButton()->click();
        // A file picked inside allegati is stored by its relative name. The tooltip shows the same
        // text.
        QCOMPARE(field.text(), QStringLiteral("lettera.txt"));
        QCOMPARE(field.edit()->toolTip(), QStringLiteral("lettera.txt"));
        QVERIFY(field.clearButton()->isEnabled());

        Choosers::setResponder([&](const Choosers::Request &r) {
            [&] { QCOMPARE(r.title, QStringLiteral("Allega cartella")); }();
            return Choosers::Answer{dir.file("allegati"), {}};
        });
        field.folderButton()->click();
        // The allegati folder itself is not shortened, matching the "folder itself" row of
        // relativeRule, and it is shown with native separators.
        QCOMPARE(field.text(), QDir::toNativeSeparators(dir.file("allegati")));

        // Cancelling keeps the text.
        Choosers::setResponder([](const Choosers::Request &) { return Choosers::Answer{}; });
        field.fileButton()->click();
        QCOMPARE(field.text(), QDir::toNativeSeparators(dir.file("allegati")));
        Choosers::setResponder(nullptr);

        field.clearButton()->click();
        QVERIFY(field.text().isEmpty());
        QVERIFY(!field.clearButton()->isEnabled());

        // The suffix passed to the constructor is appended to each child name, so several fields
        // can share one form.
        AttachmentField third("3");
        QCOMPARE(third.edit()->objectName(), QStringLiteral("Edit_Allegato3"));
        QCOMPARE(third.clearButton()->objectName(), QStringLiteral("SpeedButtonClearAllegato3"));
    }

    void menuShowsOnlyFilledEntries()
    {
        test::ProgramDir dir;
        touch(dir.file("allegati/foto.png"));
        QMenu menu;
        QAction *a1 = menu.addAction("Allegato 1");
        QAction *a2 = menu.addAction("Allegato 2");
        QAction *a3 = menu.addAction("Allegato 3");
        // Entries with empty text are hidden. The filled one is shown with a file icon.
        attachmentmenu::prepare({{a1, QString()}, {a2, QString()}, {a3, "foto.png"}}, dir.path());
        QVERIFY(!a1->isVisible());
        QVERIFY(!a2->isVisible());
        QVERIFY(a3->isVisible());
        QVERIFY(!a3->icon().isNull());
        // A missing file shows the placeholder and stays visible.
        attachmentmenu::prepare({{a1, "/nowhere/x.doc"}, {a2, QString()}, {a3, QString()}}, dir.path());
        QVERIFY(a1->isVisible());
        QCOMPARE(a1->icon().cacheKey(), fileicons::placeholder().cacheKey());
        QVERIFY(!a3->isVisible());
    }
};

// QTEST_MAIN supplies main(). The moc include that follows is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
