#include "TestSupport.h"

#include "platform/Desktop.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/FileIcons.h"
#include "store/Attachment.h"
#include "store/ui/AttachmentField.h"
#include "store/ui/AttachmentMenu.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

using namespace vk;

namespace {
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// Records what the system was asked to open.
struct OpenRecorder {
    OpenRecorder()
    {
        desktop::setOpener([this](const QUrl &u) {
            opened << u;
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

    void openFallsBackSilently()
    {
        test::ProgramDir dir;
        OpenRecorder rec;
        // Nothing at all: every fall-back is tried, nothing opens, no error.
        QVERIFY(!attachment::open("/nowhere/missing.txt", dir.path()));
        QVERIFY(rec.opened.isEmpty());
        QVERIFY(!attachment::open(QString(), dir.path()));

        // A relative name found below attaches.
        touch(dir.file("attaches/rapporto finale.pdf"));
        QVERIFY(attachment::open("rapporto finale.pdf", dir.path()));
        QCOMPARE(rec.opened.size(), 1);
        QCOMPARE(rec.opened.last().toLocalFile(), dir.file("attaches/rapporto finale.pdf"));

        // A full path from another machine: its file name below allegati.
        touch(dir.file("allegati/città.odt"));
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
        QVERIFY(attachment::open(dir.file("cartella con spazi ù"), dir.path()));
        QCOMPARE(rec.opened.last().toLocalFile(), dir.file("cartella con spazi ù"));
    }

    void fieldKeepsFilesOfTheAttachmentFoldersRelative()
    {
        test::ProgramDir dir;
        touch(dir.file("allegati/lettera.txt"));
        AttachmentField field;
        field.setProgramFolder(dir.path());
        QCOMPARE(field.edit()->objectName(), QStringLiteral("Edit_Allegato"));
        QVERIFY(!field.clearButton()->isEnabled());

        Choosers::setResponder([&](const Choosers::Request &r) {
            [&] { QCOMPARE(r.title, QStringLiteral("Allega file")); }();
            return Choosers::Answer{dir.file("allegati/lettera.txt"), {}};
        });
        field.fileButton()->click();
        QCOMPARE(field.text(), QStringLiteral("lettera.txt"));
        QCOMPARE(field.edit()->toolTip(), QStringLiteral("lettera.txt"));
        QVERIFY(field.clearButton()->isEnabled());

        Choosers::setResponder([&](const Choosers::Request &r) {
            [&] { QCOMPARE(r.title, QStringLiteral("Allega cartella")); }();
            return Choosers::Answer{dir.file("allegati"), {}};
        });
        field.folderButton()->click();
        QCOMPARE(field.text(), QDir::toNativeSeparators(dir.file("allegati")));

        // Cancelling keeps the text.
        Choosers::setResponder([](const Choosers::Request &) { return Choosers::Answer{}; });
        field.fileButton()->click();
        QCOMPARE(field.text(), QDir::toNativeSeparators(dir.file("allegati")));
        Choosers::setResponder(nullptr);

        field.clearButton()->click();
        QVERIFY(field.text().isEmpty());
        QVERIFY(!field.clearButton()->isEnabled());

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

QTEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
