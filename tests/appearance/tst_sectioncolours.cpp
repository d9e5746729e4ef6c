/*
 * Tests the colour helpers used for sections. They pick a text colour that reads on a section
 * colour, convert colour values to and from text, and read and write a section colour set as a
 * file. Text forms are names such as clRed, "$" plus eight hex digits, or a decimal number. The
 * value keeps red in its low byte. A set file holds one colour per line. A read that fails leaves
 * the target set untouched and fills in an error.
 */
#include "TestSupport.h"

#include "appearance/ColourText.h"
#include "appearance/SectionColours.h"
#include "appearance/TextContrast.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace vk;

class TestSectionColours : public QObject {
    Q_OBJECT
private slots:
    // Text on a section colour: the theme's colour where it reads (a
    // contrast of 4.5:1), else the one of black and white that reads better.
    void readableText_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QColor>("preferred");
        QTest::addColumn<QColor>("text");
        // Every standard section colour keeps black text when black is preferred. The last three
        // rows show that a preferred colour that reads poorly falls back to black, while navy
        // reads well enough to stay.
        const QColor black(Qt::black), white(Qt::white), navy(0, 0, 128);
        for (int i = 0; i < SectionColours::Count; ++i)
            QTest::addRow("standard %d, black text", i) << i << black << black;
        QTest::newRow("white text on the light agenda colour") << 4 << white << black;
        QTest::newRow("white text on the mid-blue weekly colour") << 3 << white << black;
        QTest::newRow("navy text on the light one-shot colour") << 0 << navy << navy;
    }
    void readableText()
    {
        QFETCH(int, section);
        QFETCH(QColor, preferred);
        QTEST(readableTextColour(SectionColours::standard().color(section), preferred), "text");
        // Whatever the choice, the returned colour must reach ReadableContrast against the section
        // colour.
        QVERIFY(contrastRatio(readableTextColour(SectionColours::standard().color(section), preferred),
                              SectionColours::standard().color(section)) >= ReadableContrast);
        // The one-argument form with a dark navy background gives white.
        QCOMPARE(readableTextColour(QColor(0, 0, 128)), QColor(Qt::white)); // a user's dark choice
        QCOMPARE(readableTextColour(QColor(Qt::red), Qt::white), QColor(Qt::black)); // white on red: 4:1
    }

    void toText_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QString>("text");
        // Named colours are written by name, and values without a name as "$" with eight
        // upper-case hex digits. toText and fromText must round-trip each row.
        QTest::newRow("black") << 0x000000u << "clBlack";
        QTest::newRow("white") << 0xFFFFFFu << "clWhite";
        QTest::newRow("red is 0000FF") << 0x0000FFu << "clRed";
        QTest::newRow("yellow") << 0x00FFFFu << "clYellow";
        QTest::newRow("button face") << 0xFF00000Fu << "clBtnFace";
        QTest::newRow("standard one-shot") << 0x00A6A6D2u << "$00A6A6D2";
        QTest::newRow("standard options") << 0x0053A9FFu << "$0053A9FF";
    }
    void toText()
    {
        QFETCH(quint32, value);
        QFETCH(QString, text);
        QCOMPARE(colourtext::toText(value), text);
        QCOMPARE(colourtext::fromText(text).value(), value);
    }

    void fromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint32>("value");
        QTest::newRow("name any case") << "CLWHITE" << true << 0xFFFFFFu;
        QTest::newRow("decimal") << "255" << true << 0xFFu;
        QTest::newRow("hex lower") << "$00bc8f07" << true << 0x00BC8F07u;
        // A negative decimal is taken as its 32-bit two's complement: -16777201 + 4294967296 =
        // 4278190095 = 0xFF00000F.
        QTest::newRow("negative decimal") << "-16777201" << true << 0xFF00000Fu;
        QTest::newRow("word") << "rosso" << false << 0u;
        QTest::newRow("empty") << "" << false << 0u;
        QTest::newRow("bad hex") << "$00GG0000" << false << 0u;
        // Ten hex digits exceed the eight a value may have, so this is refused even though its
        // value is zero.
        QTest::newRow("too long") << "$0000000000" << false << 0u;
    }
    void fromText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(quint32, value);
        const auto v = colourtext::fromText(text);
        QCOMPARE(v.has_value(), ok);
        if (ok)
            QCOMPARE(*v, value);
    }

    void toColorUsesRedGreenBlueOrder()
    {
        // 0x00A6A6D2 holds red D2 in the low byte, then green A6 and blue A6, so the QColor is
        // built in reverse byte order.
        QCOMPARE(colourtext::toColor(0x00A6A6D2), QColor(0xD2, 0xA6, 0xA6));
        QCOMPARE(colourtext::fromColor(QColor(0xD2, 0xA6, 0xA6)), 0x00A6A6D2u);
    }

    void sideCalendarHighlight()
    {
        // In these cases white becomes yellow, and 0 and 0xFFFFFFFF become mid grey. Any other
        // value comes back as its own colour, so 0x00CE9D9D gives red 9D, green 9D, blue CE.
        QCOMPARE(sectioncolours::sideCalendarHighlight(0x00FFFFFF), QColor(Qt::yellow));
        QCOMPARE(sectioncolours::sideCalendarHighlight(0), QColor(0x80, 0x80, 0x80));
        QCOMPARE(sectioncolours::sideCalendarHighlight(0xFFFFFFFF), QColor(0x80, 0x80, 0x80));
        QCOMPARE(sectioncolours::sideCalendarHighlight(0x00CE9D9D), QColor(0x9D, 0x9D, 0xCE));
    }

    void colourSetRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("set.clr");
        SectionColours c = SectionColours::standard();
        // Setting entry 3 to white checks per-line naming. The first three lines stay hex, the
        // fourth is written clWhite, lines end in CR LF, and the file has nine newlines.
        c.values[3] = 0xFFFFFF;
        QVERIFY(sectioncolours::writeSet(path, c));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("$00A6A6D2\r\n$00A7E3F5\r\n$0058A554\r\nclWhite\r\n"));
        QCOMPARE(bytes.count('\n'), 9);
        SectionColours back;
        QVERIFY(sectioncolours::readSet(path, back));
        QVERIFY(back == c);
    }

    void badColourSetsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short") << QByteArray("clBlack\nclWhite\n");
        QTest::newRow("not a colour") << QByteArray("clBlack\nclBlack\nclBlack\nverde\nclBlack\nclBlack\nclBlack\nclBlack\nclBlack\n");
    }
    void badColourSetsChangeNothing()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile f(dir.filePath("bad.clr"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        // Starting from the standard set makes any partial change made before the error visible in
        // the comparison.
        SectionColours c = SectionColours::standard();
        QString error;
        QVERIFY(!sectioncolours::readSet(f.fileName(), c, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(c == SectionColours::standard());
    }

    void readerAcceptsAnyLineEnd()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("cr.clr"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Bare CR line ends are accepted, and the ninth line "255" is read as decimal. The
        // trailing "extra" does not make the read fail.
        f.write("clRed\rclRed\rclRed\rclRed\rclRed\rclRed\rclRed\rclRed\r255\rextra");
        f.close();
        SectionColours c;
        QVERIFY(sectioncolours::readSet(f.fileName(), c));
        QCOMPARE(c.values[8], 0xFFu);
    }
};

QTEST_MAIN(TestSectionColours)
#include "tst_sectioncolours.moc"
