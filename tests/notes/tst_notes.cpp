// The notes' logic: the list query, the store, text files in and out, the
// statistics, the recovery copies, the command words of the links, and the
// encodings they use.
#include "../store/ArchiveTestUi.h"
#include "TestSupport.h"

#include "notes/gui/NoteEditTracker.h"
#include "notes/NoteFile.h"
#include "notes/NoteIndexes.h"
#include "notes/NoteTextIndex.h"
#include "notes/NoteLinks.h"
#include "notes/NoteList.h"
#include "notes/NoteRecovery.h"
#include "notes/NoteStats.h"
#include "notes/NoteStore.h"
#include "platform/TextCodec.h"
#include "store/Groups.h"
#include "store/Query.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <sys/stat.h>

using namespace vk;

namespace {
// A row's id is the note's title, insert's first argument. The result is therefore the titles in
// the order the filter gives.
QStringList titles(Database &db, const NoteFilter &f)
{
    NoteList list;
    list.reload(db, f);
    QStringList out;
    for (const NoteRow &r : list.rows())
        out << r.id;
    return out;
}

// The open result is not checked, so a missing file gives an empty array.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The QFile closes at the end of scope, so the bytes are on disk when the caller reads them.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void searchFieldsGroupsAndOrder()
    {
        vk::test::OpenedArchive opened;
        auto db = [&]() -> Database & { return opened.db(); };
        NoteIndexes::ensure(db());
        NoteStore store(db());
        store.insert("casa al mare", "chiavi dal vicino", "Vacanze");
        store.insert("Bollette", "pagare la luce della Casa", "Casa");
        store.insert("appunti", "50% di sconto_estivo \"fino\" a domenica", QString());
        store.insert("Città", "perché no", "Lavoro serale");
        using F = NoteFilter::Field;
        NoteFilter f;
        // Titles alphabetically whatever their case; empty search lists all.
        QCOMPARE(titles(db(), f), QStringList({"appunti", "Bollette", "casa al mare", "Città"}));
        // With every field searched, "CASA" finds the title "casa al mare" and the text of
        // "Bollette". Title alone keeps the first of these, Text alone the second.
        f.text = "CASA";
        QCOMPARE(titles(db(), f), QStringList({"Bollette", "casa al mare"}));
        f.field = F::Title;
        QCOMPARE(titles(db(), f), QStringList({"casa al mare"}));
        f.field = F::Text;
        QCOMPARE(titles(db(), f), QStringList({"Bollette"}));
        // Accents in any case, and the user's % _ " match themselves.
        struct Case { QString text; QStringList expected; } cases[] = {
            {"CITTÀ", {}}, {"PERCHÉ", {"Città"}}, {"50%", {"appunti"}}, {"o_e", {"appunti"}},
            {"%", {"appunti"}}, {"_", {"appunti"}}, {"\"fino\"", {"appunti"}}, {"'; DROP TABLE VLnot80; --", {}}};
        for (const Case &c : cases) {
            f.text = c.text;
            QCOMPARE(titles(db(), f), c.expected);
        }
        f.field = F::All;
        f.text = "città";
        QCOMPARE(titles(db(), f), QStringList({"Città"}));
        f.text.clear();
        // Group filter: substring in any case, the two "without group" words.
        f.group = "lav";
        QCOMPARE(titles(db(), f), QStringList({"Città"}));
        // Both words select the one note inserted with a null group.
        f.group = groups::emptyFilter();
        QCOMPARE(titles(db(), f), QStringList({"appunti"}));
        f.group = groups::isNullFilter();
        QCOMPARE(titles(db(), f), QStringList({"appunti"}));
        // Quote and percent characters in the group filter match no group.
        f.group = "50%\"'";
        QCOMPARE(titles(db(), f), QStringList());
        f.group.clear();
        f.order = NoteFilter::Order::Insertion;
        f.descending = true;
        // Descending insertion order is the reverse of the four inserts.
        QCOMPARE(titles(db(), f), QStringList({"Città", "appunti", "Bollette", "casa al mare"}));
        f.order = NoteFilter::Order::Title;
        QCOMPARE(titles(db(), f), QStringList({"Città", "casa al mare", "Bollette", "appunti"}));
        NoteList list;
        f.text = "casa";
        list.reload(db(), f);
        // count is the number of rows matching the search, and total is every note in the table.
        QCOMPARE(list.count(), 2);
        QCOMPARE(list.total(), 4);
    }

    void storeKeepsTextAndCopies()
    {
        vk::test::OpenedArchive opened;
        auto db = [&]() -> Database & { return opened.db(); };
        NoteStore store(db());
        // The inserted text uses bare line feeds.
        const qint64 a = store.insert("Lista", "uno\ndue\n\ntre", "Casa");
        // Stored with CR LF, handed back with the editor's line breaks.
        Query q(db());
        q.setSql("SELECT note FROM VLnot80 WHERE codnot = " + QString::number(a));
        q.open();
        QCOMPARE(q.text("note"), QString("uno\r\ndue\r\n\r\ntre"));
        QCOMPARE(store.find(a)->note, QString("uno\ndue\n\ntre"));
        // The copy gets a new, higher code and the same title, text and group.
        const qint64 b = store.duplicate(a);
        QVERIFY(b > a);
        const Note copy = *store.find(b);
        QCOMPARE(copy.id, QString("Lista"));
        QCOMPARE(copy.note, QString("uno\ndue\n\ntre"));
        QCOMPARE(copy.gruppo, QString("Casa"));
        QVERIFY(store.updateText(b, "nuovo"));
        QVERIFY(store.update(b, "Altra", "testo", QString()));
        // A null group passed to update reads back as an empty group.
        QCOMPARE(store.find(b)->gruppo, QString());
        // After the removal, every operation on b fails. duplicate reports the failure as 0, and
        // only a is left.
        QVERIFY(store.remove(b));
        QVERIFY(!store.find(b));
        QVERIFY(!store.updateText(b, "x"));
        QCOMPARE(store.duplicate(b), 0);
        QCOMPARE(store.total(), 1);
    }

    void textCopyFollowsTheArchive()
    {
        // The copy of the texts a search reads stays true to the archive:
        // this program's writes, another program's, and rows that appear
        // or vanish behind its back.
        vk::test::OpenedArchive opened;
        Database &db = opened.db();
        NoteStore store(db);
        // Nothing has searched yet, so the first matching call reads every text. This is the one
        // rebuild counted below.
        const qint64 a = store.insert("A", "mela");
        const qint64 b = store.insert("B", "pera");
        NoteTextIndex index(db);
        QCOMPARE(index.matching("MELA"), QSet<qint64>({a}));
        // "mela" and "mora" have the same length. A size check alone would miss the change, so the
        // copy has to follow writes made through the store.
        QVERIFY(store.updateText(a, "mora")); // same length, through the store
        QCOMPARE(index.matching("mela"), QSet<qint64>());
        QCOMPARE(index.matching("mora"), QSet<qint64>({a}));
        const qint64 c = store.duplicate(a);
        QCOMPARE(index.matching("mora"), QSet<qint64>({a, c}));
        store.remove(a);
        QCOMPARE(index.matching("mora"), QSet<qint64>({c}));
        // Four changes through the store, yet still one full read: each one updated the copy.
        QCOMPARE(index.rebuilds(), 1);
        // Another connection (the command line) writes: read again.
        {
            // A second connection to the same file. Its scope ends before the next search, so the
            // write is finished and the connection closed.
            Database other(QStringLiteral("OTHER"));
            other.setFilePath(db.filePath());
            other.open();
            Query q(other);
            q.setSql("UPDATE VLnot80 SET note = 'fico' WHERE codnot = " + QString::number(b));
            q.exec();
        }
        QCOMPARE(index.matching("fico"), QSet<qint64>({b}));
        // The other connection's write forced exactly one more full read.
        QCOMPARE(index.rebuilds(), 2);
        // A row written past the store on this connection: the count tells.
        Query raw(db);
        raw.setSql("INSERT INTO VLnot80 (id, note) VALUES ('D', 'uva fico')");
        raw.exec();
        // 'uva fico' and b's 'fico' both match. The empty search matches all three rows left: b, c
        // and D.
        QCOMPARE(index.matching("FICO").size(), 2);
        QCOMPARE(index.matching("").size(), 3);
    }

    void titleRules()
    {
        const QDateTime now(QDate(2012, 11, 27), QTime(14, 5, 33));
        // An empty title becomes the time in the form yyyy-MM-dd,hh-mm-ss.
        QCOMPARE(NoteStore::titleToStore("", now), QString("2012-11-27,14-05-33"));
        // Only a first letter from a to z is raised, so "èstate" and "1 aprile" come back
        // unchanged.
        QCOMPARE(NoteStore::titleToStore("spesa di oggi", now), QString("Spesa di oggi"));
        QCOMPARE(NoteStore::titleToStore("èstate", now), QString("èstate")); // a to z only
        QCOMPARE(NoteStore::titleToStore("1 aprile", now), QString("1 aprile"));
        const QString t29(28, 'x'); // caption " " + 28 = 29 characters
        QCOMPARE(NoteStore::titleCaption(t29), " " + t29);
        // This title has 29 characters. Its caption is two spaces, the first 25 characters and
        // "...", 30 in all.
        const QString t30 = "abcdefghijklmnopqrstuvwxyz123";
        QCOMPARE(NoteStore::titleCaption(t30), QString("  abcdefghijklmnopqrstuvwxy..."));
    }

    void textBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("text");
        // Tabs, CR LF, a final Ctrl-Z and high bytes count as text. Form feed, NUL and escape do
        // not.
        QTest::newRow("tab") << QByteArray("a\tb\r\n") << true;
        QTest::newRow("ctrl-z") << QByteArray("fine\x1a") << true;
        QTest::newRow("form feed") << QByteArray("a\x0c") << false;
        QTest::newRow("nul") << QByteArray("a\0b", 3) << false;
        QTest::newRow("escape") << QByteArray("\x1b[0m") << false;
        QTest::newRow("high bytes") << QByteArray("caff\xe8") << true;
    }
    void textBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, text);
        QCOMPARE(notefile::isTextBytes(bytes), text);
    }

    void exportImportBothEncodings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        // Text written with CR LF line ends and a final line break added. The Greek row has no
        // cp1252 bytes, so it is written as UTF-8 with no leading mark. Empty text writes zero
        // bytes.
        QTest::newRow("cp1252") << QString("Caffè € \"ok\"\nriga 2") << QByteArray("Caff\xe8 \x80 \"ok\"\r\nriga 2\r\n");
        QTest::newRow("utf-8") << QString("Ελλάδα è\n") << QString("Ελλάδα è\r\n").toUtf8();
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void exportImportBothEncodings()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("Nota di prova.txt");
        QCOMPARE(notefile::write(path, text), QString());
        QCOMPARE(bytesOf(path), bytes);
        const notefile::Imported in = notefile::read(path);
        QCOMPARE(in.error, notefile::ReadError::None);
        // The title read back is the whole file name, extension included.
        QCOMPARE(in.title, QString("Nota di prova.txt"));
        // The read gives back the final line break the write added, so the expected text gains one
        // unless it is empty or already ends in one.
        QCOMPARE(in.text, text.isEmpty() || text.endsWith('\n') ? text : text + "\n");
    }

    void importDecodesAndRefuses()
    {
        QTemporaryDir dir;
        const QString bom = dir.filePath("bom.txt");
        // Line ends of the forms CR, CR LF and LF all become \n. No line break is added after
        // "unix".
        writeBytes(bom, "\xEF\xBB\xBFperch\xC3\xA9\rmac\r\nwin\nunix");
        QCOMPARE(notefile::read(bom).text, QString("perché\nmac\nwin\nunix"));
        QCOMPARE(notefile::read(bom).encoding, textcodec::Encoding::Utf8Bom);
        const QString old = dir.filePath("old.txt");
        writeBytes(old, "citt\xe0 \x93virgolette\x94");
        QCOMPARE(notefile::read(old).text, QString("città “virgolette”"));
        const QString bin = dir.filePath("img.bin");
        // The NUL sits past the first 65536 bytes. A check of the file's beginning alone would
        // take it for text.
        writeBytes(bin, QByteArray(70000, 'a') + QByteArray(1, '\0'));
        struct Case { QString path; notefile::ReadError error; } cases[] = {
            {dir.filePath("sparito.txt"), notefile::ReadError::Missing},
            {dir.path(), notefile::ReadError::Folder},
            {bin, notefile::ReadError::NotText}};
        for (const Case &c : cases) {
            const notefile::Imported r = notefile::read(c.path);
            QCOMPARE(r.error, c.error);
            QVERIFY(r.text.isEmpty());
            QVERIFY(!notefile::errorMessage(r.error, c.path).isEmpty());
        }
        QCOMPARE(notefile::errorMessage(notefile::ReadError::NotText, bin),
                 QString("Spiacente, posso importare soltanto i file di tipo ascii!"));
    }

    // The note import's table of untrusted files: each ends at once, a
    // device or a FIFO unread, and a text comes in whole.
    void untrustedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("special");
        QTest::addColumn<int>("error");  // notefile::ReadError
        QTest::addColumn<int>("length"); // of the text read
        QTest::newRow("vuoto") << QByteArray() << "" << int(notefile::ReadError::None) << 0;
        QTest::newRow("binario") << QByteArray("ab\0cd", 5) << "" << int(notefile::ReadError::NotText) << 0;
        // A device is refused as not regular, without reading. Reading /dev/zero or /dev/urandom
        // to its end would never finish.
        QTest::newRow("/dev/zero") << QByteArray() << "/dev/zero" << int(notefile::ReadError::NotRegular) << 0;
        QTest::newRow("/dev/urandom") << QByteArray() << "/dev/urandom" << int(notefile::ReadError::NotRegular) << 0;
        QTest::newRow("FIFO") << QByteArray() << "FIFO" << int(notefile::ReadError::NotRegular) << 0;
        QTest::newRow("una riga enorme") << QByteArray(16 * 1024 * 1024, 'x') << "" << int(notefile::ReadError::None)
                                         << 16 * 1024 * 1024;
        // Four bytes that are not valid UTF-8 come back as four characters. encodingChoice shows
        // such bytes read as cp1252.
        QTest::newRow("codifica non valida") << QByteArray("\xc3\x28\xe0\x80") << "" << int(notefile::ReadError::None) << 4;
        QTest::newRow("troppo grande") << QByteArray() << "sparse" << int(notefile::ReadError::TooLarge) << 0;
        // Every lone CR becomes a line break and the Ctrl-Z is kept, so 4 MiB + 1 characters, with
        // no break added.
        QTest::newRow("Ctrl-Z e soli ritorni") << QByteArray(4 * 1024 * 1024, '\r') + "\x1a" << ""
                                               << int(notefile::ReadError::None) << 4 * 1024 * 1024 + 1;
    }
    void untrustedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, special);
        QFETCH(int, error);
        QFETCH(int, length);
        QTemporaryDir dir;
        QString path = dir.filePath("nota.txt");
        if (special.startsWith("/dev/")) {
            path = special;
        } else if (special == "FIFO") {
            // Opening a FIFO with no writer for reading would block. The read must refuse it as
            // not regular.
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (special == "sparse") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Resizing extends the file to one byte over the limit without writing data. The size
            // alone must trigger TooLarge.
            QVERIFY(f.resize(notefile::MaxFileBytes + 1));
        } else {
            writeBytes(path, bytes);
        }
        QElapsedTimer t;
        t.start();
        const notefile::Imported in = notefile::read(path);
        // Each case must end within 30 seconds, the 16 MiB line included.
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(int(in.error), error);
        QCOMPARE(in.text.size(), length);
        if (in.error != notefile::ReadError::None)
            QVERIFY(!notefile::errorMessage(in.error, path).isEmpty());
        if (in.error == notefile::ReadError::NotRegular)
            QVERIFY(notefile::errorMessage(in.error, path).contains("non è un file"));
    }

    void encodingChoice()
    {
        textcodec::Encoding used;
        // Every character here has a cp1252 byte, so the text is written one byte each and used
        // reports Cp1252.
        QCOMPARE(textcodec::encode("Šš Œ €™", false, &used), QByteArray("\x8a\x9a \x8c \x80\x99"));
        QCOMPARE(used, textcodec::Encoding::Cp1252);
        // The emoji has no cp1252 byte, so the call returns a byte-order mark followed by UTF-8,
        // and used reports Utf8Bom.
        QCOMPARE(textcodec::encode("😀", true, &used), QByteArray("\xEF\xBB\xBF\xF0\x9F\x98\x80"));
        QCOMPARE(used, textcodec::Encoding::Utf8Bom);
        // Plain ASCII is cp1252; bytes that are not valid UTF-8 are cp1252.
        QCOMPARE(textcodec::decode("abc").encoding, textcodec::Encoding::Cp1252);
        // "\xc3\x28" is not valid UTF-8, so each byte is decoded as cp1252 on its own.
        QCOMPARE(textcodec::decode("\xc3\x28").text, QString("Ã("));
    }

    void statistics()
    {
        const QString text = "uno due  tre\n\n quattro\tcinque\n";
        QCOMPARE(notestats::quick(text), QString("Righe: 3\nCaratteri (spazi inclusi): 33"));
        const notestats::Advanced a = notestats::advanced(text);
        QCOMPARE(a.lines, 3);
        // 27 is the text's 30 characters minus its three line breaks.
        QCOMPARE(a.characters, 27);
        QCOMPARE(a.words, 4); // the TAB is not a blank
        QCOMPARE(notestats::advancedMessage(a),
                 QString("== Statistiche del documento ==\n\nRighe: 3\n\nCaratteri (spazi inclusi): 27\n\nParole: 4"));
        QCOMPARE(notestats::quick(""), QString("Righe: 0\nCaratteri (spazi inclusi): 0"));
        // A last line without a break still counts.
        QCOMPARE(notestats::lines("a\nb").size(), 2);
    }

    void recoveryCopies()
    {
        QTemporaryDir work;
        NoteRecovery r(work.path());
        QVERIFY(r.pending().isEmpty());
        const QString big = QString("riga è\n").repeated(1000);
        // The title with quotes and the 7000-character text must both come back exactly.
        QVERIFY(r.write(7, "Titolo \"7\"", big));
        QVERIFY(r.write(9, "Nove", "x"));
        QVERIFY(r.write(7, "Titolo \"7\"", big + "!")); // replaced, not added
        QList<NoteRecovery::Copy> copies = r.pending();
        // Two copies: writing note 7 again replaced its copy.
        QCOMPARE(copies.size(), 2);
        const auto seven = std::find_if(copies.begin(), copies.end(), [](auto &c) { return c.codnot == 7; });
        QCOMPARE(seven->title, QString("Titolo \"7\""));
        QCOMPARE(seven->text, big + "!");
        r.remove(9);
        QCOMPARE(r.pending().size(), 1);
        // Keeping a copy aside moves it into the kept folder and takes it off the pending list.
        const QString kept = r.keepAside(r.pending().first());
        QVERIFY(kept.startsWith(r.keptFolder()));
        QCOMPARE(QString::fromUtf8(bytesOf(kept)), big + "!");
        QVERIFY(r.pending().isEmpty());
        // A stray file in the folder is not a copy.
        writeBytes(QDir(r.folder()).filePath("nota-3.txt"), "niente intestazione");
        // Only files with the recovery header are listed.
        QVERIFY(r.pending().isEmpty());
    }

    void editTrackerFollowsEveryEdit()
    {
        // Random edits, undos and redos: the tracker's answer, which reads
        // only the stretch an edit touched, always equals a full comparison.
        QTextDocument doc;
        doc.documentLayout(); // as an editor's document has; it reports the changes
        doc.setPlainText("prima riga\nseconda riga con à\nterza");
        NoteEditTracker tracker(&doc);
        QCOMPARE(tracker.isChanged(), false);
        // A fixed seed, so a failing step repeats on every run.
        QRandomGenerator rng(15);
        const QString pieces[] = {"a", "b", "\n", "à", "\u00a0", "xy"};
        for (int step = 0; step < 3000; ++step) {
            QTextCursor c(&doc);
            const int len = doc.characterCount() - 1;
            const int at = rng.bounded(len + 1);
            switch (rng.bounded(6)) {
            case 0: case 1:
                c.setPosition(at);
                c.insertText(pieces[rng.bounded(6)]);
                break;
            case 2:
                c.setPosition(at);
                // qMin keeps the selection's end inside the document.
                c.setPosition(qMin(len, at + rng.bounded(3)), QTextCursor::KeepAnchor);
                c.removeSelectedText();
                break;
            case 3: doc.undo(); break;
            case 4: doc.redo(); break;
            case 5:
                // markSaved runs only when this case is drawn on step 5, 505, 1005 and so on. Most
                // steps compare against an older saved text.
                if (step % 500 == 5)
                    tracker.markSaved();
                break;
            }
            // The full comparison the tracker's answer must equal, made at every step.
            const bool differs = NoteEditTracker::plainText(&doc) != tracker.savedText();
            if (tracker.isChanged() != differs)
                QFAIL(qPrintable(QString("step %1: tracker says %2").arg(step).arg(tracker.isChanged())));
        }
        // Typing one character and deleting it is no change.
        tracker.markSaved();
        QTextCursor c(&doc);
        c.insertText("z");
        QVERIFY(tracker.isChanged());
        c.deletePreviousChar();
        QVERIFY(!tracker.isChanged());
    }

    void commandWordsAreRefused()
    {
        // The bare command word is refused in any case.
        for (const char *w : {"del", "DeL", "format", "XCOPY", "fdisk"})
            QVERIFY2(notelinks::isRefusedCommand(w), qPrintable(w));
        // A word followed by an argument, a longer word, a domain or an empty string is not
        // refused.
        for (const char *w : {"del file", "dell", "www.del.it", ""})
            QVERIFY2(!notelinks::isRefusedCommand(w), qPrintable(w));
    }
};

QTEST_MAIN(TestNotes)
#include "tst_notes.moc"
