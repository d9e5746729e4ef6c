// vCard in and out: cards of the three versions as phones and desktop
// address books write them, the birthday dates, broken parts, the round
// trip, and an import that brings a photo and a birthday.

#include "ContactFixture.h"
#include "contacts/ContactCsv.h"
#include "contacts/ContactFilter.h"
#include "contacts/ContactImport.h"
#include "contacts/ContactVCard.h"
#include "contacts/ContactText.h"
#include "contacts/ItemRule.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace vk;

namespace {
// A phone's export: 2.1, quoted-printable in its charset, soft breaks,
// bare types, a 2.1 base64 photo that is not a picture.
const char *const V21 =
    "BEGIN:VCARD\r\n"
    "VERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Citt=C3=A0;Nicol=C3=B2;;;\r\n"
    "TEL;CELL;PREF:+39 333 1234567\r\n"
    "TEL;HOME:06 1234567\r\n"
    "TEL;WORK;FAX:06 7654321\r\n"
    "TEL;CELL:+39 347 7654321\r\n"
    "EMAIL;INTERNET:nicolo@esempio.it\r\n"
    "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Riga uno=0D=0ARiga due con una linea molto lunga che=\r\n"
    " continua\r\n"
    "ADR;HOME:;;Via Roma 1;Milano;MI;20100;Italia\r\n"
    "PHOTO;ENCODING=BASE64;TYPE=JPEG:aGVsbG8=\r\n"
    "X-UNKNOWN;FOO=bar:qualcosa\r\n"
    "END:VCARD\r\n";

// A desktop address book's 3.0: folded lines, escapes, TYPE lists, groups,
// ORG with a unit, CATEGORIES, X-SKYPE, an inline PNG.
const char *const V30 =
    "BEGIN:VCARD\n"
    "VERSION:3.0\n"
    "FN:Rossi\\, Mario\n"
    "N:Rossi;Mario;;;\n"
    "ORG:Alfa S.r.l.;Vendite\n"
    "item1.TEL;TYPE=WORK,VOICE:02 111\n"
    "TEL;TYPE=WORK,FAX:02 222\n"
    "EMAIL;TYPE=INTERNET,WORK:mario@alfa.it\n"
    "EMAIL;TYPE=INTERNET,HOME:mario.rossi@casa.it\n"
    "URL:https://www.alfa.it\n"
    "NOTE:Prima riga\\nseconda\\; con punto e virgola\\, e virgola. Una riga lunga che il pro\n"
    " gramma ha piegato\n"
    "CATEGORIES:Lavoro,Clienti\n"
    "X-SKYPE:mario.rossi\n"
    "BDAY:1970-11-27\n"
    "PHOTO;ENCODING=b;TYPE=PNG:iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==\n"
    "END:VCARD\n";

// 4.0: IMPP for Skype, tel: URIs, a BDAY without year, a photo by file URI.
const char *const V40 =
    "BEGIN:VCARD\r\n"
    "VERSION:4.0\r\n"
    "FN:Ελένη Παπαδοπούλου\r\n"
    "TEL;VALUE=uri;TYPE=\"cell,voice\":tel:+30-210-1234567\r\n"
    "IMPP:skype:eleni.p?call\r\n"
    "BDAY:--0415\r\n"
    "PHOTO:file:///home/eleni/foto.jpg\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\n"
    "VERSION:4.0\r\n"
    "FN:Data sbagliata\r\n"
    "BDAY:1985-02-30\r\n"
    "PHOTO:data:image/png;base64,@@@non base64@@@\r\n"
    "END:VCARD\r\n";
} // namespace

// Reads the three sample texts above; the import checks build their own archives.
class TestContactVCard : public QObject {
    Q_OBJECT

private slots:
    void readsTheThreeVersions_data()
    {
        // Each row names a sample, the index of a card in it, a contact column and the text
        // expected there.
        QTest::addColumn<QString>("sample");
        QTest::addColumn<int>("card");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // N gives family name then given name, and the name is stored given name first.
        QTest::newRow("2.1 name from N in UTF-8 QP") << V21 << 0 << "ragsoc" << "Nicolò Città";
        // Both CELL numbers go to the mobile, joined by ", "; HOME goes to the telephone and
        // WORK;FAX to the fax.
        QTest::newRow("2.1 two mobiles") << V21 << 0 << "mobile" << "+39 333 1234567, +39 347 7654321";
        QTest::newRow("2.1 home phone") << V21 << 0 << "tel" << "06 1234567";
        QTest::newRow("2.1 fax") << V21 << 0 << "fax" << "06 7654321";
        // =0D=0A decodes to CR LF, and the soft break after che= joins the folded continuation
        // into the same line.
        QTest::newRow("2.1 note, Latin-1 QP, soft break") << V21 << 0 << "note"
                                                          << "Riga uno\r\nRiga due con una linea molto lunga che continua";
        // Street, city, region, postcode and country from ADR become three lines: the street, then
        // the postcode with city and region, then the country.
        QTest::newRow("2.1 address") << V21 << 0 << "indirizzo" << "Via Roma 1\n20100 Milano MI\nItalia";
        // Photo data that decodes to no picture leaves foto empty.
        QTest::newRow("2.1 photo that is no picture") << V21 << 0 << "foto" << "";
        // The escaped comma of FN is unescaped.
        QTest::newRow("3.0 escaped comma in FN") << V30 << 0 << "ragsoc" << "Rossi, Mario";
        // ORG's organization and unit are joined with ", ".
        QTest::newRow("3.0 ORG units") << V30 << 0 << "company" << "Alfa S.r.l., Vendite";
        // The item1. group prefix does not hide the TEL property.
        QTest::newRow("3.0 grouped TEL") << V30 << 0 << "tel" << "02 111";
        QTest::newRow("3.0 two e-mails") << V30 << 0 << "email" << "mario@alfa.it, mario.rossi@casa.it";
        QTest::newRow("3.0 folded note with escapes")
            << V30 << 0 << "note" << "Prima riga\nseconda; con punto e virgola, e virgola. Una riga lunga che il programma ha piegato";
        // The CATEGORIES list becomes one group text, joined with blanks.
        QTest::newRow("3.0 categories") << V30 << 0 << "gruppo" << "Lavoro Clienti";
        QTest::newRow("3.0 skype") << V30 << 0 << "skype" << "mario.rossi";
        QTest::newRow("3.0 site") << V30 << 0 << "site" << "https://www.alfa.it";
        QTest::newRow("4.0 non-Latin name") << V40 << 0 << "ragsoc" << "Ελένη Παπαδοπούλου";
        // A quoted TYPE list containing cell sends the tel: URI to the mobile, with its scheme
        // removed.
        QTest::newRow("4.0 tel: URI") << V40 << 0 << "mobile" << "+30-210-1234567";
        // skype: and ?call are stripped from the IMPP value.
        QTest::newRow("4.0 IMPP skype") << V40 << 0 << "skype" << "eleni.p";
        // A picture named by an address stays that text: never a path to open.
        QTest::newRow("4.0 photo by file URI") << V40 << 0 << "foto" << "file:///home/eleni/foto.jpg";
        // The second card's data URI holds no valid base64, so it gives no photo.
        QTest::newRow("4.0 broken photo") << V40 << 1 << "foto" << "";
    }
    void readsTheThreeVersions()
    {
        QFETCH(QString, sample);
        QFETCH(int, card);
        QFETCH(QString, column);
        QFETCH(QString, value);
        const auto cards = vcard::read(sample);
        // Checked before at(), so a short read fails the test instead of indexing past the end.
        QVERIFY(card < cards.size());
        QCOMPARE(cards.at(card).contact.value(column), value);
    }

    void photosAndBirthdaysOfTheSamples()
    {
        const auto v30 = vcard::read(V30);
        // The suffix comes from TYPE=PNG in lower case, and the decoded bytes start with the PNG
        // signature.
        QCOMPARE(v30.first().photoSuffix, QString("png"));
        QVERIFY(v30.first().photo.startsWith("\x89PNG"));
        QCOMPARE(v30.first().birthday, QDate(1970, 11, 27));
        QVERIFY(v30.first().birthdayYear);
        const auto v40 = vcard::read(V40);
        QCOMPARE(v40.size(), 2);
        QCOMPARE(v40.at(0).birthday.month(), 4);
        // BDAY --0415 has no year: the month is kept and birthdayYear is false.
        QVERIFY(!v40.at(0).birthdayYear);
        // 1985-02-30 is no date, so the second card has no birthday, and its broken data URI gives
        // no photo.
        QVERIFY(!v40.at(1).birthday.isValid());
        QVERIFY(v40.at(1).photo.isEmpty());
        QVERIFY(vcard::read(V21).first().photo.isEmpty());
    }

    void birthdayDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("year");
        QTest::newRow("extended") << "1985-04-15" << QDate(1985, 4, 15) << true;
        QTest::newRow("basic") << "19850415" << QDate(1985, 4, 15) << true;
        QTest::newRow("with time") << "1985-04-15T10:00:00Z" << QDate(1985, 4, 15) << true;
        // Dates without a year land in 1604, a leap year, so 29 February still gives a valid date.
        QTest::newRow("no year") << "--0415" << QDate(1604, 4, 15) << false;
        QTest::newRow("no year, extended") << "--04-15" << QDate(1604, 4, 15) << false;
        QTest::newRow("29 February, no year") << "--0229" << QDate(1604, 2, 29) << false;
        // A year with a day that does not exist gives an invalid QDate.
        QTest::newRow("30 February") << "1985-02-30" << QDate() << true;
        QTest::newRow("text") << "circa 1985" << QDate() << true;
    }
    void birthdayDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(bool, year);
        // hasYear starts opposite to the expected value, so the check passes only if parseDate
        // writes it.
        bool hasYear = !year;
        QCOMPARE(vcard::parseDate(text, &hasYear), date);
        // Rows with an invalid date say nothing about the year flag.
        if (date.isValid())
            QCOMPARE(hasYear, year);
    }

    // Written and read back: every column the card carries, escapes, long
    // lines folded within 75 octets, birthdays with and without year.
    void roundTrip()
    {
        // Contact a carries every separator vCard escapes and a two-line address. Its note of
        // Greek, Cyrillic and an emoji, repeated eight times, must be folded; b has only a name.
        Contact a;
        a.codcon = 1;
        a.ragsoc = "Rossi; \"Mario\", detto Mariolino";
        a.company = "Alfa; Beta, Gamma \\ Delta";
        a.tel = "06 111, 06 222";
        a.mobile = "333 1";
        a.fax = "02 9";
        a.email = "a@x.it, b@y.it";
        a.site = "www.x.it";
        a.indirizzo = "Via Roma 1\nMilano";
        a.note = QString("Ελληνικά και русский 🎂; ").repeated(8) + "\nfine";
        a.gruppo = "Amici Lavoro";
        a.skype = "rossi.m";
        a.foto = "/home/u/pics/rossi mario.jpg";
        Contact b;
        b.codcon = 2;
        b.ragsoc = "Solo nome";
        // Birthdays are given by codcon; the 1604 date is to be written without a year.
        const QString text = vcard::write({a, b}, {{1, QDate(1970, 11, 27)}, {2, QDate(1604, 2, 29)}});
        for (const QString &line : text.split("\r\n"))
            QVERIFY2(line.toUtf8().size() <= 75, qPrintable(line));
        QVERIFY(text.contains("BDAY:--0229\r\n"));
        const auto back = vcard::read(text);
        QCOMPARE(back.size(), 2);
        // The key is not carried by the card, so it reads back as 0.
        QCOMPARE(back[0].contact.codcon, 0);
        Contact expected = a;
        expected.codcon = 0;
        expected.foto = "file:///home/u/pics/rossi%20mario.jpg"; // the picture's address, as text
        QCOMPARE(back[0].contact, expected);
        QCOMPARE(back[0].birthday, QDate(1970, 11, 27));
        QCOMPARE(back[1].contact.ragsoc, QString("Solo nome"));
        // b's birthday comes back without a year and still on 29 February.
        QVERIFY(!back[1].birthdayYear);
        QCOMPARE(back[1].birthday, QDate(1604, 2, 29));
    }

    // Into an archive: the inline photo lands in pics under a safe name, the
    // birthday becomes the linked yearly appointment; a second import in
    // "Integra dati" adds no second birthday.
    void importBringsPhotoAndBirthday()
    {
        test::ContactArchive a;
        contactimport::ImportOptions o;
        // The photo is to be written into pics inside the archive's program folder.
        o.picsFolder = QDir(a.pd.path()).filePath("pics");
        auto cards = vcard::read(V30);
        // A name made of .. and slashes: the photo file must still land in picsFolder, named
        // _Rossi_Mario.png.
        cards.first().contact.ragsoc = "../../Rossi/Mario";
        contactimport::ImportResult r = contactimport::run(a.db(), cards, o);
        QCOMPARE(r.inserted, 1);
        QCOMPARE(r.birthdays, 1);
        const Contact c = contactcsv::listed(a.db(), ContactFilter()).first();
        QCOMPARE(QFileInfo(c.foto).dir().absolutePath(), QDir(o.picsFolder).absolutePath());
        QCOMPARE(QFileInfo(c.foto).fileName(), QString("_Rossi_Mario.png"));
        QFile photo(c.foto);
        QVERIFY(photo.open(QIODevice::ReadOnly));
        QVERIFY(photo.readAll().startsWith("\x89PNG"));
        const auto links = ContactStore(a.db()).birthdays(c.codcon);
        QCOMPARE(links.size(), 1);
        // The appointment's description keeps the raw name after "Compleanno di ".
        QCOMPARE(links.first().id, QString("Compleanno di ../../Rossi/Mario"));
        QCOMPARE(links.first().date, QDate(1970, 11, 27));

        // Merge mode on the same cards inserts nothing and adds no second birthday, leaving one
        // contact and one file in pics.
        o.mode = contactimport::Mode::Merge;
        r = contactimport::run(a.db(), cards, o);
        QCOMPARE(r.inserted, 0);
        QCOMPARE(r.birthdays, 0);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLcon63"), 1);
        QCOMPARE(QDir(o.picsFolder).entryList(QDir::Files).size(), 1);
    }

    // Cards carry their UID: an export writes each contact's own (random,
    // kept), an import keeps the card's, and the card finds its contact by
    // it again, whatever its name became.
    void uidsTravelWithTheCards()
    {
        test::ContactArchive a;
        auto cards = vcard::read(V30);
        // Gives the imported card an explicit UID.
        cards.first().uid = QStringLiteral("scheda-1@rubrica.example");
        contactimport::ImportOptions o;
        QCOMPARE(contactimport::run(a.db(), cards, o).inserted, 1);
        const QVector<Contact> list = contactcsv::listed(a.db(), ContactFilter());
        // uidsFor maps each listed contact's key to its UID.
        const QHash<qint64, QString> uids = vcard::uidsFor(a.db(), list);
        QCOMPARE(uids.value(list.first().codcon), QString("scheda-1@rubrica.example"));
        QVERIFY(vcard::write(list, {}, uids).contains("UID:scheda-1@rubrica.example\r\n"));
        // Renamed in the file: the UID still finds it ("Aggiorna esistente").
        cards.first().contact.ragsoc = QStringLiteral("Rossi Mario (nuovo nome)");
        // UpdateExisting finds the contact by UID although its name changed: one contact updated,
        // still one row.
        o.mode = contactimport::Mode::UpdateExisting;
        QCOMPARE(contactimport::run(a.db(), cards, o).updated, 1);
        QCOMPARE(a.count("SELECT COUNT(*) FROM VLcon63"), 1);
        // A contact without UID gets a random one at its first export, the
        // same at the next.
        Contact other;
        other.ragsoc = QStringLiteral("Senza scheda");
        // The key returned by insert is not needed, since the list is read again.
        ContactStore(a.db()).insert(other);
        const QVector<Contact> two = contactcsv::listed(a.db(), ContactFilter());
        const QHash<qint64, QString> first = vcard::uidsFor(a.db(), two);
        QCOMPARE(first.size(), 2);
        // A second call returns the same map, so a generated UID is kept rather than drawn anew.
        QCOMPARE(vcard::uidsFor(a.db(), two), first);
        // A random version-4 UUID in lower-case hex; only the generated UID matches, and the
        // imported one does not.
        static const QRegularExpression v4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
        int random = 0;
        for (const QString &u : first)
            random += v4.match(u).hasMatch();
        QCOMPARE(random, 1);
    }

    // The reader's table of untrusted files (the delimited text and vCard
    // share contacttext::readFile): each ends at once.
    void untrustedCards_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("cards");
        // An empty file reads as no card, and so does a BEGIN line without END.
        QTest::newRow("vuoto") << QByteArray() << 0;
        QTest::newRow("solo l'inizio") << QByteArray("BEGIN:VCARD\r\n") << 0;
        // Bytes that are not valid UTF-8 still yield the one card.
        QTest::newRow("codifica non valida") << QByteArray("BEGIN:VCARD\nFN:Citt\xe0 \xc3(\nEND:VCARD\n") << 1;
        // Eight MiB of note on a single line.
        QTest::newRow("una riga enorme") << "BEGIN:VCARD\nNOTE:" + QByteArray(8 * 1024 * 1024, 'n') + "\nEND:VCARD\n" << 1;
        // A million fold continuations of one character each.
        QTest::newRow("piegata all'infinito")
            << "BEGIN:VCARD\nNOTE:" + QByteArray("\r\n x").repeated(1000000) + "\nEND:VCARD\n" << 1;
        // Half a million quoted-printable soft breaks.
        QTest::newRow("quoted-printable all'infinito")
            << "BEGIN:VCARD\nNOTE;ENCODING=QUOTED-PRINTABLE:" + QByteArray("=41=\r\n").repeated(500000) + "\nEND:VCARD\n" << 1;
        // Six MiB of base64 photo data.
        QTest::newRow("foto enorme")
            << "BEGIN:VCARD\nFN:F\nPHOTO;ENCODING=b;TYPE=PNG:" + QByteArray(6 * 1024 * 1024, 'A') + "\nEND:VCARD\n" << 1;
        // One hundred thousand minimal cards, each of which is counted.
        QTest::newRow("centomila schede") << QByteArray("BEGIN:VCARD\nFN:x\nEND:VCARD\n").repeated(100000) << 100000;
        // A UID of 100000 characters, far over the 2048 the test function allows.
        QTest::newRow("UID lunghissimo") << "BEGIN:VCARD\nFN:u\nUID:" + QByteArray(100000, 'u') + "\nEND:VCARD\n" << 1;
    }
    void untrustedCards()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, cards);
        QTemporaryDir dir;
        QFile f(dir.filePath("schede.vcf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The timer spans both readFile and read, bounded at 30 seconds.
        QElapsedTimer t;
        t.start();
        QString text, error;
        // readFile has to succeed on every row, the invalid encoding included.
        QVERIFY(contacttext::readFile(f.fileName(), text, error));
        const QVector<contactimport::Incoming> read = vcard::read(text);
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(read.size(), cards);
        // Whatever its length in the file, a kept UID is at most 2048 characters.
        for (const contactimport::Incoming &in : read)
            QVERIFY(in.uid.size() <= 2048);
    }
};

QTEST_GUILESS_MAIN(TestContactVCard)
#include "tst_contactvcard.moc"
