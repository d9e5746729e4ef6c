/*
 * Pins down, row by row, the text rules behind contact fields and links. These cover how a field
 * splits into items and how quoted() writes them back, which entries a dial list holds and which
 * get the switchboard zero, and which e-mail addresses and note selections pass. They also cover
 * how card titles and map, search and tel: addresses are built. File checks run inside a
 * test::ProgramDir folder: a photo is looked up where it was stored and then by name in pics, and
 * a column layout is written, read back and read from a damaged file. The dial check swaps in its
 * own dialer and clears it before returning.
 */
#include "TestSupport.h"
#include "contacts/ContactColumns.h"
#include "contacts/ContactLinks.h"
#include "contacts/ItemRule.h"
#include "platform/gui/Telephony.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QtTest>

using namespace vk;

// Has no members: each slot builds its own inputs and folders.
class TestContactRules : public QObject {
    Q_OBJECT

private slots:
    void itemRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("empty") << "" << QStringList{};
        // A blank splits an item even inside a number, unlike dialEntries below.
        QTest::newRow("blank inside a number") << "06 1234567" << QStringList{"06", "1234567"};
        QTest::newRow("comma and blank") << "a@b.it, c@d.it" << QStringList{"a@b.it", "c@d.it"};
        QTest::newRow("blanks around a comma") << " a ,  b " << QStringList{"a", "b"};
        // Each comma after the first adds one empty item, so three commas give two empties.
        QTest::newRow("run of commas adds empties") << "a,,,b" << QStringList{"a", "", "", "b"};
        QTest::newRow("comma at the end adds one") << "a," << QStringList{"a", ""};
        // A trailing comma adds an empty item, but not when a blank follows it.
        QTest::newRow("comma and blank at the end add none") << "a, " << QStringList{"a"};
        QTest::newRow("tab and line break separate") << "a\tb\r\nc" << QStringList{"a", "b", "c"};
        QTest::newRow("quoted keeps blanks and commas") << "\"De Luca, Anna\" x"
                                                        << QStringList{"De Luca, Anna", "x"};
        // Two quotes inside a quoted item stand for one quote character.
        QTest::newRow("doubled quote inside") << "\"Il \"\"Capo\"\"\"" << QStringList{"Il \"Capo\""};
        QTest::newRow("unclosed quote runs to the end") << "\"a b" << QStringList{"a b"};
    }
    void itemRule()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(itemrule::items(text), items);
        // What quoted() writes reads back as the same entries.
        QStringList written;
        // Round trip: quoted() has to write every expected item, empty ones included, so that
        // items() reads the joined text back to the same list.
        for (const QString &i : items)
            written << itemrule::quoted(i);
        QCOMPARE(itemrule::items(written.join(QStringLiteral(", "))), items);
    }

    void firstThreeItems_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // firstItems returns exactly the count asked for: short input is padded with empty
        // strings, and a fourth item is dropped.
        QTest::newRow("surname, name") << "Rossi, Mario" << QStringList{"Rossi", "Mario", ""};
        QTest::newRow("fourth word dropped") << "De Luca Anna Maria" << QStringList{"De", "Luca", "Anna"};
        QTest::newRow("one word") << "Rossi" << QStringList{"Rossi", "", ""};
        QTest::newRow("nothing") << "" << QStringList{"", "", ""};
    }
    void firstThreeItems()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(itemrule::firstItems(text, 3), items);
    }

    void dialListAndSwitchboard_data()
    {
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("skype");
        QTest::addColumn<QStringList>("plain");
        QTest::addColumn<QStringList>("switchboard");
        // Unlike items(), dialEntries keeps a blank-separated number whole; entries come from the
        // telephone first, then the mobile, then the Skype name.
        QTest::newRow("number with a blank stays whole, skype name")
            << "06 1234567" << "" << "mario.rossi" << QStringList{"06 1234567", "mario.rossi"}
            << QStringList{"006 1234567", "mario.rossi"};
        // The comma splits the two numbers, the trailing semicolon is dropped and the double blank
        // in the mobile becomes one.
        QTest::newRow("two numbers in one field")
            << "06 1234567, 06 7654321;" << "333  1234567" << "" << QStringList{"06 1234567", "06 7654321", "333 1234567"}
            << QStringList{"006 1234567", "006 7654321", "0333 1234567"};
        // withSwitchboardZero puts a 0 in front of 06 1234567, +390612345, 1.5 and 2e3, but leaves
        // 333-1234567, 06/123 and Skype names as they are.
        QTest::newRow("plus sign, hyphen, slash")
            << "+390612345" << "333-1234567" << "" << QStringList{"+390612345", "333-1234567"}
            << QStringList{"0+390612345", "333-1234567"};
        QTest::newRow("decimal and exponent read as numbers")
            << "1.5" << "2e3" << "06/123" << QStringList{"1.5", "2e3", "06/123"}
            << QStringList{"01.5", "02e3", "06/123"};
        QTest::newRow("nothing to dial") << "" << "" << "" << QStringList{} << QStringList{};
    }
    void dialListAndSwitchboard()
    {
        QFETCH(QString, tel);
        QFETCH(QString, mobile);
        QFETCH(QString, skype);
        QFETCH(QStringList, plain);
        QFETCH(QStringList, switchboard);
        const QStringList entries = itemrule::dialEntries(tel, mobile, skype);
        QCOMPARE(entries, plain);
        QCOMPARE(itemrule::withSwitchboardZero(entries), switchboard);
    }

    void emailAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("invalid");
        // An address is valid here only with one @ that has text before it and, after it, a dot
        // that is neither right after the @ nor last; a blank, a bracket, a colon or an Ü makes it
        // invalid.
        QTest::newRow("plain") << "mario.rossi@esempio.it" << false;
        QTest::newRow("shortest") << "a@b.c" << false;
        QTest::newRow("domain of one letter") << "a@b" << true;
        QTest::newRow("blank only") << "   " << true;
        QTest::newRow("blank inside") << "mario rossi@esempio.it" << true;
        QTest::newRow("umlaut in any case") << "MÜLLER@esempio.de" << true;
        QTest::newRow("bracket") << "a(b)@esempio.it" << true;
        QTest::newRow("colon") << "mailto:a@b.it" << true;
        QTest::newRow("no at") << "esempio.it" << true;
        QTest::newRow("at first") << "@esempio.it" << true;
        QTest::newRow("at last") << "mario@" << true;
        QTest::newRow("two ats") << "a@b@esempio.it" << true;
        QTest::newRow("no dot after the at") << "mario@esempio" << true;
        QTest::newRow("dot right after the at") << "mario@.esempio" << true;
        QTest::newRow("dot at the end") << "mario@esempio." << true;
    }
    void emailAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, invalid);
        QCOMPARE(contactlinks::isInvalidEmailAddress(text), invalid);
    }

    // The rocket of the card's note: which selections it opens, and how.
    void noteSelection_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("openable");
        QTest::addColumn<QString>("target");
        QTest::newRow("www in any case") << "WwW.esempio.it" << true << "WwW.esempio.it";
        QTest::newRow("https") << "https://esempio.it/a@b" << true << "https://esempio.it/a@b";
        QTest::newRow("skype") << "skype:mario?call" << true << "skype:mario?call";
        QTest::newRow("bare address gets mailto") << "a@b.c" << true << "mailto:a@b.c";
        QTest::newRow("mailto stays as typed") << "MAILTO:a@b.it" << true << "MAILTO:a@b.it";
        // a@b is refused here, as it is in the e-mail rows' one-letter-domain case.
        QTest::newRow("too short an address") << "a@b" << false << "";
        QTest::newRow("a plain word") << "ciao" << false << "";
        QTest::newRow("nothing") << "" << false << "";
    }
    void noteSelection()
    {
        QFETCH(QString, selection);
        QFETCH(bool, openable);
        QFETCH(QString, target);
        QCOMPARE(contactlinks::isOpenableSelection(selection), openable);
        // Only openable rows have a target, so the other rows leave it unchecked.
        if (openable)
            QCOMPARE(contactlinks::selectionTarget(selection), target);
    }

    void existingFileOrFolderIsOpenable()
    {
        // An existing folder is openable; mancante.txt is never created, so its path is not.
        test::ProgramDir pd;
        QVERIFY(contactlinks::isOpenableSelection(pd.path()));
        QVERIFY(!contactlinks::isOpenableSelection(pd.file("mancante.txt")));
    }

    void cardTitle()
    {
        // Up to 26 characters the title is the name plus three blanks; a 27th character turns the
        // tail into the first 26 characters plus three dots.
        const QString name26(26, QLatin1Char('n'));
        QCOMPARE(contactlinks::cardTitle(name26), name26 + "   ");
        QCOMPARE(contactlinks::cardTitle(name26 + "x"), name26 + "...");
        QCOMPARE(contactlinks::cardTitle("Rossi"), QString("Rossi   "));
    }

    // Addresses built from stored texts are encoded: a "&" or "#" in a name
    // or an address cannot cut the query short.
    void webAddresses()
    {
        // The line break becomes a blank, blanks become + and one + trails the query.
        QCOMPARE(contactlinks::mapAddress("Via Roma 1\r\n00100 Roma"),
                 QString("https://maps.google.com/maps?q=Via+Roma+1+00100+Roma+"));
        // & and # are percent-encoded, so they stay part of the search text instead of ending the
        // query.
        QCOMPARE(contactlinks::webSearchAddress("Rossi & Figli #2"),
                 QString("https://www.google.com/search?q=Rossi+%26+Figli+%232"));
        // Sixty characters go in and fifty reach the query, so the text is cut to 50.
        QCOMPARE(contactlinks::webSearchAddress(QString(60, QLatin1Char('a'))).size(),
                 QString("https://www.google.com/search?q=").size() + 50);
        QVERIFY(!contactlinks::isUsableSite("http://"));
        QVERIFY(contactlinks::isUsableSite("HTTP://"));
        QVERIFY(!contactlinks::isUsableSite(""));
        // Blanks, parentheses, dots and slashes are removed while + and digits stay, giving
        // tel:+39061234567.
        QCOMPARE(telephony::telAddress(" +39 (06) 123.45/67 "), QString("tel:+390612345" "67"));
    }

    void dialGoesThroughThePlatform()
    {
        QList<telephony::CallRequest> calls;
        // The dialer replaces the platform call and records each request; it captures calls by
        // reference, so it is cleared before calls goes out of scope.
        telephony::setDialer([&](const telephony::CallRequest &c) {
            calls << c;
            return true;
        });
        QVERIFY(telephony::dial({"06 1234567", "Velmora Organizer", {}, {}}));
        // A number of blanks only returns false without reaching the dialer, as the single
        // recorded call shows.
        QVERIFY(!telephony::dial({"  ", "Velmora Organizer", {}, {}}));
        telephony::setDialer(nullptr);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.at(0).number, QString("06 1234567"));
    }

    // The photo is the stored file, else its namesake in "pics".
    void photoFile()
    {
        // pics is the folder where photos are looked up by name; altrove stands for any other
        // folder.
        test::ProgramDir pd;
        QDir(pd.path()).mkpath("pics");
        QDir(pd.path()).mkpath("altrove");
        // Opening for writing creates the file, empty; it closes when f leaves scope.
        auto touch = [](const QString &p) {
            QFile f(p);
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        touch(pd.file("altrove/io.jpg"));
        touch(pd.file("pics/spostata.png"));
        QCOMPARE(contactlinks::photoFile(pd.file("altrove/io.jpg"), pd.path()), pd.file("altrove/io.jpg"));
        // A stored path whose file is gone falls back to pics plus its file name, here taken from
        // a Windows-style path.
        QCOMPARE(contactlinks::photoFile("C:\\vecchio\\spostata.png", pd.path()), pd.file("pics/spostata.png"));
        // Missing where it was stored and with no namesake in pics, the result is an empty string.
        QCOMPARE(contactlinks::photoFile(pd.file("altrove/mancante.jpg"), pd.path()), QString());
        QCOMPARE(contactlinks::photoFile("", pd.path()), QString());
        // An address is never opened, even when it names an existing file;
        // a link in "pics" is not followed.
        const QString url = QUrl::fromLocalFile(pd.file("altrove/io.jpg")).toString();
        QCOMPARE(contactlinks::photoFile(url, pd.path()), QString());
        QCOMPARE(contactlinks::photoFile("http://esempio.it/spostata.png", pd.path()), QString());
        // QFile::link makes a symbolic link in pics to an existing picture; photoFile must still
        // return empty.
        QVERIFY(QFile::link(pd.file("altrove/io.jpg"), pd.file("pics/collegata.jpg")));
        QCOMPARE(contactlinks::photoFile("C:\\vecchio\\collegata.jpg", pd.path()), QString());
    }

    void columnLayoutFiles()
    {
        test::ProgramDir pd;
        const QString file = contactcolumns::userFile(pd.path());
        // No file has been written yet, so read() returns an empty result rather than a layout.
        QVERIFY(!contactcolumns::read(file));
        QVector<ContactColumn> cols = contactcolumns::designed();
        // The columns are reordered, resized, hidden and retitled, so each property shows in the
        // round trip; this needs at least five designed columns.
        std::swap(cols[0], cols[3]);
        cols[1].width = 333;
        cols[2].visible = false;
        cols[4].title = "Tab\there";
        QVERIFY(contactcolumns::write(file, cols));
        auto back = contactcolumns::read(file);
        QVERIFY(back);
        // The tab inside a title comes back as a blank, since tabs separate the fields of a line.
        cols[4].title = "Tab here";
        QCOMPARE(*back, cols);
        // Lines of unknown columns and twice-named ones are skipped; missing
        // columns come last as designed.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The fields on a line are column, title, width, alignment and visible flag. The first
        // email line is taken; bogus is unknown, the second email is a duplicate and rotta has one
        // field, so all three are skipped.
        f.write("email\tPosta\t90\tright\t1\nbogus\tX\t1\tleft\t1\nemail\tAncora\t10\tleft\t0\nrotta\n");
        f.close();
        back = contactcolumns::read(file);
        // Every designed column is still present, with the file's email first and the rest after
        // it in designed order.
        QCOMPARE(back->size(), contactcolumns::designed().size());
        QCOMPARE(back->at(0).field, QString("email"));
        QCOMPARE(back->at(0).title, QString("Posta"));
        QCOMPARE(back->at(0).width, 90);
        QCOMPARE(back->at(1).field, QString("ragsoc"));
        // Writing into a folder that does not exist fails and returns false.
        QVERIFY(!contactcolumns::write(pd.file("manca/cartella/file"), cols));
    }
};

QTEST_GUILESS_MAIN(TestContactRules)
#include "tst_contactrules.moc"
