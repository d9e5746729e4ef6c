/*
 * Tests the theme code without windows, in three areas. The first is which picture files of a
 * theme folder reach which buttons, and in what layer order. The second is how Fonts.txt lines are
 * completed, read, checked and written. The third is how theme folders are named, listed, imported
 * and deleted without reaching outside the themes root. FakeButtons implements
 * themepictures::Target over a hash of images, so apply() is judged by the middle colour each
 * control ends up with. The text readers are also fed a FIFO, /dev/zero, binary bytes and
 * oversized numbers, and each must give a bounded, default-filled result.
 */
#include "TestSupport.h"

#include "appearance/ColourText.h"
#include "appearance/ThemeFolder.h"
#include "appearance/ThemeFonts.h"
#include "appearance/ThemePictures.h"
#include "appearance/ThemeWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace vk;

namespace {

// A picture told apart by the colour of its middle; the bottom-left pixel
// differs so that the bitmap's transparent colour is not the whole picture.
QImage marked(const QColor &colour, int width = 24, int height = 24)
{
    // Format_RGB32 has no alpha channel, so any transparency seen after loading comes from the
    // loader itself.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixelColor(0, height - 1, Qt::white);
    return image;
}

QColor markOf(const QImage &image)
{
    // A null image gives an invalid QColor, which matches none of the marks, so a missing picture
    // fails a comparison instead of passing it.
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    // QVERIFY in a void helper returns only from the helper. The failure is still recorded, but
    // the calling test carries on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Every control of the table, each with the built-in picture (grey) at first.
class FakeButtons : public themepictures::Target {
public:
    FakeButtons()
    {
        // Every control named by any step starts grey. setPicture ignores names outside that
        // table, so apply() cannot add entries.
        for (const themepictures::Step &s : themepictures::steps())
            for (const QString &c : s.controls)
                pictures.insert(c, marked(Qt::gray));
    }
    QImage picture(const QString &control) const override { return pictures.value(control); }
    void setPicture(const QString &control, const QImage &picture) override
    {
        if (pictures.contains(control))
            pictures[control] = picture;
    }
    QColor mark(const char *control) const { return markOf(pictures.value(QString::fromLatin1(control))); }
    QHash<QString, QImage> pictures;
};

// Each entry's position is the column it checks in layerOrder's `expected`. Index 1 is the
// one-shot button and index 5 the contact button.
const char *const NewButtons[] = {"SpeedButtonAddToday",    "SpeedButtonadShot",   "SpeedButtonAddYear",
                                  "SpeedButtonAggWeek",     "SpeedButtonAggMese",  "SpeedButton_AddContact",
                                  "SpeedButton_NuovaNota",  "SpeedButtonAggToDo"};

} // namespace

class TestThemes : public QObject {
    Q_OBJECT
private slots:
    void pictureNames()
    {
        const QStringList all = themepictures::allPictureNames();
        // There are 113 picture names, all different, with vk_about.bmp first. The base set
        // written by themewriter has 53 entries and ends with key.bmp.
        QCOMPARE(all.size(), 113);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 113);
        QCOMPARE(all.first(), QStringLiteral("vk_about.bmp"));
        QCOMPARE(themewriter::basePictures().size(), size_t(53));
        QCOMPARE(themewriter::basePictures().back().file, QStringLiteral("key.bmp"));
    }

    // Which picture each "new" button wears, by the files a theme holds:
    // later layers win, copies follow the button they copy.
    void layerOrder_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("expected"); // one mark per NewButtons entry
        const QString g = QStringLiteral("gray"), a = QStringLiteral("add"), d = QStringLiteral("day_add"),
                      c = QStringLiteral("contact_add"), t = QStringLiteral("date_add");
        QTest::newRow("no pictures: the built-in look stays") << QStringList{} << QStringList{g, g, g, g, g, g, g, g};
        QTest::newRow("add.bmp alone dresses every section")
            << QStringList{a} << QStringList{a, a, a, a, a, a, a, a};
        QTest::newRow("day_add.bmp wins on the one-shot button")
            << QStringList{a, d} << QStringList{a, d, a, a, a, a, a, a};
        // add.bmp is applied after contact_add.bmp, so it covers the contact button too, and
        // contact_add shows nowhere.
        QTest::newRow("add.bmp comes after contact_add.bmp")
            << QStringList{a, c} << QStringList{a, a, a, a, a, a, a, a};
        QTest::newRow("contact_add.bmp alone")
            << QStringList{c} << QStringList{g, g, g, g, g, c, g, g};
        QTest::newRow("the agenda's picture is copied to the four appointment kinds")
            << QStringList{t} << QStringList{t, t, t, t, t, g, g, g};
    }
    void layerOrder()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, expected);
        const QHash<QString, QColor> colours = {{QStringLiteral("gray"), QColor(Qt::gray)},
                                                {QStringLiteral("add"), QColor(Qt::red)},
                                                {QStringLiteral("day_add"), QColor(Qt::green)},
                                                {QStringLiteral("contact_add"), QColor(Qt::blue)},
                                                {QStringLiteral("date_add"), QColor(Qt::darkYellow)}};
        QTemporaryDir dir;
        for (const QString &f : files)
            QVERIFY(marked(colours.value(f)).save(dir.filePath(f + QLatin1String(".bmp")), "BMP"));
        FakeButtons buttons;
        // apply() returns the count of files it used, even one later covered by another layer, so
        // {add, contact_add} still counts 2.
        QCOMPARE(themepictures::apply(dir.path(), buttons), int(files.size()));
        for (int i = 0; i < 8; ++i)
            QVERIFY2(buttons.mark(NewButtons[i]) == colours.value(expected.at(i)), NewButtons[i]);
    }

    // Pictures of other formats, the .bmp first; what is no picture, too
    // large or a link is skipped without being decoded.
    void pictureFiles()
    {
        // Of the six files placed in dir, only del.png and mod.bmp are usable. mod.png loses to
        // mod.bmp, add.bmp holds no image, dup.bmp claims a huge size and chk.bmp is a link to a
        // file in `outside`.
        QTemporaryDir outside;
        QTemporaryDir dir;
        QVERIFY(marked(Qt::red).save(dir.filePath(QStringLiteral("del.png")), "PNG"));
        QVERIFY(marked(Qt::blue).save(dir.filePath(QStringLiteral("mod.png")), "PNG"));
        QVERIFY(marked(Qt::green).save(dir.filePath(QStringLiteral("mod.bmp")), "BMP"));
        writeFile(dir.filePath(QStringLiteral("add.bmp")), "this is not a picture");
        // A bitmap header announcing 20000 x 20000 pixels, without the pixels.
        QByteArray huge("BM");
        // The lambdas append integers in little-endian byte order, as the bitmap header stores
        // them.
        auto le32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) huge.append(char((v >> (8 * i)) & 0xFF)); };
        auto le16 = [&](quint16 v) { huge.append(char(v & 0xFF)); huge.append(char(v >> 8)); };
        le32(54 + 16); le32(0); le32(54); le32(40); le32(20000); le32(20000); le16(1); le16(24);
        le32(0); le32(0); le32(2835); le32(2835); le32(0); le32(0);
        huge.append(QByteArray(16, '\0'));
        writeFile(dir.filePath(QStringLiteral("dup.bmp")), huge);
        QVERIFY(marked(Qt::cyan).save(outside.filePath(QStringLiteral("secret.bmp")), "BMP"));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.bmp")), dir.filePath(QStringLiteral("chk.bmp"))));

        FakeButtons buttons;
        QCOMPARE(themepictures::apply(dir.path(), buttons), 2);
        QCOMPARE(buttons.mark("SpeedButtonDelContact"), QColor(Qt::red));
        QCOMPARE(buttons.mark("SpeedButtonModToDo"), QColor(Qt::green));
        // Each skipped file leaves its button grey: add.bmp for AggToDo, dup.bmp for DateDupli and
        // the link chk.bmp for CheckToDo.
        QCOMPARE(buttons.mark("SpeedButtonAggToDo"), QColor(Qt::gray));
        QCOMPARE(buttons.mark("SpeedButtonDateDupli"), QColor(Qt::gray));
        QCOMPARE(buttons.mark("SpeedButtonCheckToDo"), QColor(Qt::gray));

        // A bitmap's bottom-left colour is transparent, a PNG keeps its own.
        const QImage bmp = themepictures::load(dir.path(), QStringLiteral("mod"), QSize(64, 64));
        // The size argument is an upper bound. The 24 x 24 picture fits in 64 x 64 and is kept,
        // with the white corner at (0, 23) turned transparent. It exceeds 16 x 16, so that load
        // gives a null image.
        QCOMPARE(qAlpha(bmp.pixel(0, 23)), 0);
        QCOMPARE(qAlpha(bmp.pixel(12, 12)), 255);
        QCOMPARE(qAlpha(themepictures::load(dir.path(), QStringLiteral("del"), QSize(64, 64)).pixel(0, 23)), 255);
        QVERIFY(themepictures::load(dir.path(), QStringLiteral("mod"), QSize(16, 16)).isNull());
    }

    void fontsCompletion_data()
    {
        QTest::addColumn<int>("lines");
        // Completed lines are not simply the defaults. From 22 lines, index 22 stays empty and
        // index 25 gets clGray, while defaultLines holds colorate and $004F4F4F there, as the
        // 26-line row shows. An empty file completes like a 22-line one.
        QTest::addColumn<QStringList>("tail"); // lines 22 to 29 once completed
        const QString e;
        QTest::newRow("22 lines") << 22
            << QStringList{e, e, "SOSPESO (25)", "clGray", e, "LED (28)", "yesborder", "yes-default-color"};
        QTest::newRow("26 lines") << 26
            << QStringList{"colorate", e, "SOSPESO (25)", "$004F4F4F", e, "LED (28)", "yesborder", "yes-default-color"};
        QTest::newRow("empty file") << 0
            << QStringList{e, e, "SOSPESO (25)", "clGray", e, "LED (28)", "yesborder", "yes-default-color"};
    }
    void fontsCompletion()
    {
        QFETCH(int, lines);
        QFETCH(QStringList, tail);
        const QStringList completed = themefonts::complete(themefonts::defaultLines().mid(0, lines));
        QCOMPARE(completed.size(), themefonts::LineCount);
        QCOMPARE(completed.mid(22), tail);
        // Up to the first 22 given lines are kept unchanged by completion.
        QCOMPARE(completed.mid(0, qMin(lines, 22)), themefonts::defaultLines().mid(0, qMin(lines, 22)));
    }

    // Bad values: each one falls back alone, a colour that is no colour
    // keeps the previous value and is reported with its line.
    void fontsBadValues()
    {
        // The indices used here are title size 2, tab size 7, grid size 12, grid text colour 13,
        // torment colour 16, style 22 and the LED flags 28 and 29. The title font name is kept
        // even though no such font exists.
        QStringList lines = themefonts::defaultLines();
        lines[1] = QStringLiteral("Font That Does Not Exist");
        lines[2] = QStringLiteral("abc");
        lines[7] = QStringLiteral("999");
        lines[12] = QStringLiteral("-3");
        lines[13] = QStringLiteral("verdastro");
        lines[16] = QStringLiteral("$000000FF");
        lines[22] = QStringLiteral("psichedelico");
        lines[28] = QStringLiteral("noborder");
        lines[29] = QStringLiteral("no-default-color");
        ThemeFonts before;
        before.gridTextColour = 0x123456;
        before.style = GridStyle::Indicatori;
        // Out-of-range sizes fall back to 11, 10 and 9 without being reported. A bad colour keeps
        // before's 0x123456 and is the single problem, with its index 13. A bad style word clears
        // the style rather than keeping before's Indicatori.
        const ThemeFonts f = themefonts::read(lines, before);
        QCOMPARE(f.titleFont, QStringLiteral("Font That Does Not Exist"));
        QCOMPARE(f.titleSize, 11);
        QCOMPARE(f.tabSize, 10);
        QCOMPARE(f.gridSize, 9);
        QCOMPARE(f.gridTextColour, 0x123456u);
        QCOMPARE(f.tormentColour, 0x0000FFu);
        QVERIFY(!f.style.has_value());
        QVERIFY(!f.ledBorder);
        QVERIFY(!f.ledDefaultColours);
        QCOMPARE(f.problems.size(), 1);
        QCOMPARE(f.problems.first().line, 13);
        QCOMPARE(f.problems.first().text, QStringLiteral("verdastro"));
    }

    // A file of 5 000 lines is read for its first lines only; the editor's
    // 30 lines read back to the same values; line 22 is rewritten alone.
    void fontsFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Fonts.txt"));
        QStringList big = themefonts::defaultLines();
        big[22] = QStringLiteral("coloratissime");
        for (int i = 0; i < 5000; ++i)
            big.append(QStringLiteral("riga %1").arg(i));
        QVERIFY(themefolder::writeLines(path, big));
        const QStringList read = themefolder::readLines(path);
        QCOMPARE(read.size(), 64);
        QCOMPARE(themefonts::read(read).style, std::optional<GridStyle>(GridStyle::Coloratissime));

        ThemeFonts f;
        f.titleFont = QStringLiteral("DejaVu Serif");
        f.gridSize = 14;
        f.suspendedColour = 0x00A6A6D2;
        f.style = GridStyle::Indicatori;
        f.ledBorder = false;
        // write() always produces 30 lines, and read() of them gives back the same font, size,
        // colour, style and LED border.
        const QStringList written = themefonts::write(f);
        QCOMPARE(written.size(), 30);
        QCOMPARE(written.at(21), QStringLiteral("COLORATE (22)"));
        const ThemeFonts back = themefonts::read(written);
        QCOMPARE(back.titleFont, f.titleFont);
        QCOMPARE(back.gridSize, 14);
        QCOMPARE(back.suspendedColour, f.suspendedColour);
        QCOMPARE(back.style, f.style);
        QCOMPARE(back.ledBorder, false);

        // Starting from a 22-line file, writeStyleWord grows it to 30 lines and sets index 22. The
        // other lines stay as written, including the CR LF endings of the first two.
        QVERIFY(themefolder::writeLines(path, themefonts::defaultLines().mid(0, 22)));
        QVERIFY(themefonts::writeStyleWord(path, GridStyle::Indicatori));
        const QStringList after = themefolder::readLines(path);
        QCOMPARE(after.size(), 30);
        QCOMPARE(after.at(22), QStringLiteral("indicatori"));
        QCOMPARE(after.at(11), QStringLiteral("MS Sans Serif"));
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(raw.readAll().startsWith("BARRA (1,2,3)\r\nArial\r\n"));
    }

    // Theme names and folders that must never lead outside themes/.
    void folderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Blu" << true;
        QTest::newRow("quotes and blanks") << "Il \"mio\" tema" << true;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("path") << "../fuori" << false;
        QTest::newRow("backslash") << "..\\fuori" << false;
        QTest::newRow("link to a folder outside") << "link" << false;
        QTest::newRow("missing") << "assente" << false;
    }
    void folderNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QTemporaryDir program;
        const QString root = themefolder::root(program.path());
        // The themes root holds two real folders and a link "link" to "fuori" beside it. list()
        // must show only the two folders, and "fuori" must survive every remove().
        QVERIFY(QDir().mkpath(QDir(root).filePath(QStringLiteral("Blu"))));
        QVERIFY(QDir().mkpath(QDir(root).filePath(QStringLiteral("Il \"mio\" tema"))));
        QVERIFY(QDir().mkpath(program.filePath(QStringLiteral("fuori"))));
        QVERIFY(QFile::link(program.filePath(QStringLiteral("fuori")), QDir(root).filePath(QStringLiteral("link"))));
        QCOMPARE(!themefolder::themePath(root, name).isEmpty(), valid);
        QCOMPARE(themefolder::list(root), (QStringList{QStringLiteral("Blu"), QStringLiteral("Il \"mio\" tema")}));
        // Deleting never reaches outside.
        QCOMPARE(themefolder::remove(root, name), valid);
        QVERIFY(QFileInfo::exists(program.filePath(QStringLiteral("fuori"))));
    }

    // Import copies the plain files directly inside the folder; links and
    // sub-folders stay behind; files already installed and not in the new
    // copy stay; a folder without Fonts.txt and Colors.clr is no theme.
    void importAndDelete()
    {
        // isImportable needs both Fonts.txt and Colors.clr; a sub-folder alone or Fonts.txt alone
        // is not enough. The link add.bmp points at a file outside and must not be copied.
        QTemporaryDir program, source, outside;
        const QString root = themefolder::root(program.path());
        const QString blu = source.filePath(QStringLiteral("Blu"));
        QVERIFY(QDir().mkpath(blu + QLatin1String("/sotto")));
        QVERIFY(!themefolder::isImportable(blu));
        writeFile(blu + QLatin1String("/Fonts.txt"), "BARRA (1,2,3)\r\n");
        QVERIFY(!themefolder::isImportable(blu));
        writeFile(blu + QLatin1String("/Colors.clr"), "clRed\r\n");
        writeFile(blu + QLatin1String("/sotto/deep.bmp"), "x");
        writeFile(outside.filePath(QStringLiteral("secret.txt")), "secret");
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("secret.txt")), blu + QLatin1String("/add.bmp")));
        QVERIFY(themefolder::isImportable(blu));

        QVERIFY(QDir().mkpath(QDir(root).filePath(QStringLiteral("Blu"))));
        writeFile(QDir(root).filePath(QStringLiteral("Blu/old.bmp")), "old");
        writeFile(QDir(root).filePath(QStringLiteral("Blu/Colors.clr")), "clBlue\r\n");
        // The link is reported in `failed` and the sub-folder is skipped. old.bmp, already
        // installed, stays, and Colors.clr is overwritten with the source's content.
        const themefolder::ImportResult r = themefolder::import(root, blu);
        QVERIFY(r.ok);
        QCOMPARE(r.theme, QStringLiteral("Blu"));
        QCOMPARE(r.failed, QStringList{QStringLiteral("add.bmp")});
        const QDir installed(QDir(root).filePath(QStringLiteral("Blu")));
        // QDir::System is added so that a copied link, even a broken one, would show up in this
        // listing.
        QCOMPARE(installed.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
                 (QStringList{QStringLiteral("Colors.clr"), QStringLiteral("Fonts.txt"), QStringLiteral("old.bmp")}));
        QCOMPARE(themefolder::readLines(installed.filePath(QStringLiteral("Colors.clr"))), QStringList{QStringLiteral("clRed")});

        // A link inside a theme is removed with it, its target stays.
        QVERIFY(QFile::link(outside.path(), installed.filePath(QStringLiteral("fuori"))));
        QVERIFY(themefolder::remove(root, QStringLiteral("Blu")));
        QVERIFY(!installed.exists());
        QVERIFY(QFileInfo::exists(outside.filePath(QStringLiteral("secret.txt"))));
    }

    // The text files a theme lacks are made; existing ones are never
    // overwritten; a link in their place is not written through.
    void textFiles()
    {
        // Colors.clr exists, Fonts.txt does not, and Fonts.def is a link to a file that does not
        // exist outside. ensureTextFiles must make Fonts.txt from the defaults and Colors.def from
        // Colors.clr, and must not create the link's target.
        QTemporaryDir dir, outside;
        writeFile(dir.filePath(QStringLiteral("Colors.clr")), "clRed\r\n");
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("target.txt")), dir.filePath(QStringLiteral("Fonts.def"))));
        themewriter::ensureTextFiles(dir.path());
        QCOMPARE(themefolder::readLines(dir.filePath(QStringLiteral("Fonts.txt"))), themefonts::defaultLines());
        QCOMPARE(themefolder::readLines(dir.filePath(QStringLiteral("Colors.def"))), QStringList{QStringLiteral("clRed")});
        QVERIFY(!QFileInfo::exists(outside.filePath(QStringLiteral("target.txt"))));
    }

    // The table of untrusted theme files (Fonts.txt, Colors.clr): a device
    // or a FIFO named like a theme file is never read, a huge or binary file
    // is cut to its first lines, every value that is no colour keeps its
    // default.
    void untrustedTextFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("special");
        QTest::addColumn<int>("lines");
        // The `lines` column is what readLines must return. A NUL-bearing binary split by CR LF
        // gives 2 lines, a 16 MiB single line gives 1, and 1000 lines are cut to 64.
        QTest::newRow("vuoto") << QByteArray() << "" << 0;
        QTest::newRow("binario") << QByteArray("\0\x01\x02\r\n\xff\xfe", 7) << "" << 2;
        QTest::newRow("/dev/zero") << QByteArray() << "/dev/zero" << 0;
        QTest::newRow("FIFO") << QByteArray() << "FIFO" << 0;
        QTest::newRow("una riga enorme") << QByteArray(16 * 1024 * 1024, 'A') << "" << 1;
        QTest::newRow("codifica non valida") << QByteArray("Ar\xc3\x28ial\r\n\x80\r\n") << "" << 2;
        QTest::newRow("numeri enormi") << QByteArray("x\n99999999999999999999\n$FFFFFFFFFFFF\n-2147483649\n") << "" << 4;
        QTest::newRow("mille righe") << QByteArray("clRed\n").repeated(1000) << "" << 64;
    }
    void untrustedTextFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, special);
        QFETCH(int, lines);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Fonts.txt"));
        // /dev/zero is read in place and never ends. The FIFO is made with mkfifo and nothing ever
        // opens it for writing, so a reader that opened it would wait.
        if (special == "/dev/zero")
            path = special;
        else if (special == "FIFO")
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else
            writeFile(path, bytes);
        QElapsedTimer t;
        t.start();
        const QStringList read = themefolder::readLines(path);
        const ThemeFonts fonts = themefonts::read(themefonts::complete(read));
        // Whatever the bytes, reading and parsing must finish within 30 seconds, and the title
        // size must stay within its allowed range.
        QVERIFY(t.elapsed() < 30000);
        QCOMPARE(read.size(), lines);
        QVERIFY(fonts.titleSize >= themefonts::TitleMin && fonts.titleSize <= themefonts::SizeMax);
        // Every line that is no colour must yield a non-empty message.
        for (const QString &line : read)
            if (!colourtext::fromText(line.trimmed()))
                QVERIFY(!colourtext::invalidMessage(line).isEmpty());
        // A FIFO is not even listed as a file of the theme.
        if (special == "FIFO")
            QVERIFY(themefolder::filePath(dir.path(), QStringLiteral("Fonts.txt")).isEmpty());
    }
};

// No widget is created here, so the test runs under a core application object.
QTEST_GUILESS_MAIN(TestThemes)
#include "tst_themes.moc"
