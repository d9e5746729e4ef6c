// The contacts tab's files as a user drives them: the export menu writes the
// listed contacts; the import dialog loads a file, is mapped in step 2 and
// imports, and the tab lists the result.

#include "ContactsUiFixture.h"
#include "contacts/ContactCsv.h"
#include "contacts/ContactText.h"
#include "agenda/DoneTracking.h"
#include "contacts/ui/ImportContactDialog.h"
#include "platform/ui/Choosers.h"
#include "shell/ui/GroupFilterBar.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <sqlite3.h>

using namespace vk;
using namespace vk::test;

namespace {
// Answers the file choosers with path, remembering what they proposed.
struct ChosenFile {
    QList<Choosers::Request> asked;
    explicit ChosenFile(const QString &path)
    {
        Choosers::setResponder([this, path](const Choosers::Request &r) {
            asked << r;
            return Choosers::Answer{path, {}};
        });
    }
    ~ChosenFile() { Choosers::setResponder(nullptr); }
};

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

ImportContactDialog *importDialog(QDialog *d) { return qobject_cast<ImportContactDialog *>(d); }
} // namespace

class TestContactFiles : public QObject {
    Q_OBJECT

private slots:
    // The export holds the rows the list shows, in its order, proposes the
    // group's name, and leaves the first row current; vCard beside it.
    void exportTheListedContacts()
    {
        ContactsUi ui;
        ui.add({{"ragsoc", "Rossi Mario"}, {"gruppo", "Amici"}, {"note", "uno\ndue"}});
        ui.add({{"ragsoc", "Bianchi Laura"}, {"gruppo", "Amici"}, {"tel", "02 1"}});
        ui.add({{"ragsoc", "Verdi Anna"}, {"gruppo", "Lavoro"}});
        QTest::keyClicks(ui.tab->groupField()->combo()->lineEdit(), "Amici");
        ui.tab->selectRow(1);
        const QString path = ui.pd.file("out.csv");
        {
            ChosenFile chosen(path);
            ui.button("SpeedButtonCSV")->click();
            pick(ui.tab->exportMenu(), "ExportContactCompleto");
            ui.tab->exportMenu()->hide();
            QCOMPARE(chosen.asked.size(), 1);
            const Choosers::Request &r = chosen.asked.first();
            QCOMPARE(r.objectName, QString("SaveDialogEsportaContatti"));
            QCOMPARE(r.folder, ui.state.workFolder);
            QVERIFY(QRegularExpression("^Amici-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.csv$")
                        .match(r.fileName)
                        .hasMatch());
            // Every character fits the Windows code page: nothing to say.
            QCOMPARE(r.filter, QString("Testo delimitato dal separatore di elenco (*.csv)"));
        }
        QCOMPARE(readAll(path), QByteArray("Nome;Società;Telefono;Cellulare;Skype;Fax;E-mail;Web;Indirizzo;Note;Gruppo\r\n"
                                           "Bianchi Laura;;02 1;;;;;;;;Amici\r\n"
                                           "Rossi Mario;;;;;;;;;uno due;Amici\r\n")
                                    .replace("Società", "Societ\xE0"));
        QCOMPARE(ui.tab->currentRow(), 0);

        // The same file again: asked before it is replaced; No keeps it.
        ui.messages.answers = {false};
        {
            ChosenFile chosen(path);
            pick(ui.tab->exportMenu(), "ExportContactVCard");
        }
        QVERIFY(ui.messages.lastText().contains("esiste già"));
        QVERIFY(readAll(path).startsWith("Nome;"));
        const QString vcf = ui.pd.file("out.vcf");
        {
            ChosenFile chosen(vcf);
            pick(ui.tab->exportMenu(), "ExportContactVCard");
        }
        QCOMPARE(QString::fromUtf8(readAll(vcf)).count("BEGIN:VCARD"), 2);
    }

    // Without a group filter the split layout proposes "Contatti-spezzettati-";
    // a Greek name cannot go into the Windows code page, and the save
    // dialog says the file will be UTF-8 before it is written.
    void exportSaysWhenItIsUtf8()
    {
        ContactsUi ui;
        ui.add({{"ragsoc", "Ελένη Παπαδοπούλου"}, {"note", "uno; due"}});
        ui.tab->reload();
        const QString path = ui.pd.file("greco.csv");
        ChosenFile chosen(path);
        ui.button("SpeedButtonCSV")->click();
        pick(ui.tab->exportMenu(), "ExportContactSpezzatino");
        ui.tab->exportMenu()->hide();
        QCOMPARE(chosen.asked.size(), 1);
        QVERIFY(chosen.asked.first().fileName.startsWith("Contatti-spezzettati-"));
        QVERIFY(chosen.asked.first().fileName.endsWith(".csv"));
        QVERIFY(chosen.asked.first().filter.contains("in UTF-8"));
        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFNome;Cognome;Soprannome;"));
        QVERIFY(QString::fromUtf8(bytes).contains("\r\nΕλένη;Παπαδοπούλου;;"));
    }

    // A file with names in its first line, joined name slots, the added
    // group; the re-import question; the tab lists everyone afterwards.
    void importADelimitedFile()
    {
        ContactsUi ui;
        ui.add({{"ragsoc", "Rossi Mario"}});
        const QString path = ui.pd.file("rubrica.csv");
        write(path, "Nome,Cognome,Telefono\r\nAnna,Verdi,06 1\r\nMario,Rossi,06 2\r\n,,06 3\r\n");
        QTest::keyClicks(ui.search(), "rossi");
        QString counterAfter;
        ContactDialogDriver driver(ui.shell, [&](QDialog *d) {
            ImportContactDialog *dlg = importDialog(d);
            QVERIFY(dlg);
            QCOMPARE(dlg->step(), 1);
            QVERIFY(!child<QToolButton>(dlg, "SpeedButtonAvanti")->isEnabled());
            {
                // The chooser starts in the home folder, then in the file's.
                ChosenFile chosen(path);
                child<QToolButton>(dlg, "SpeedButtonFile")->click();
                child<QToolButton>(dlg, "SpeedButtonFile")->click();
                QCOMPARE(chosen.asked.size(), 2);
                QCOMPARE(chosen.asked.at(0).folder, QDir::homePath());
                QCOMPARE(chosen.asked.at(1).folder, QFileInfo(path).absolutePath());
            }
            // ";" does not cut this file: one column; "," does. The first
            // line stands above the others as the header.
            QTableWidget *grid = dlg->preview();
            QCOMPARE(grid->columnCount(), 1);
            QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Nome,Cognome,Telefono"));
            dlg->separatorField()->setCurrentIndex(1);
            emit dlg->separatorField()->activated(1);
            QCOMPARE(grid->columnCount(), 3);
            QCOMPARE(grid->rowCount(), 3);
            QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Cognome"));
            QCOMPARE(grid->verticalHeaderItem(0)->text(), QString("2"));
            QCOMPARE(grid->item(0, 1)->text(), QString("Verdi"));
            QCOMPARE(dlg->status()->text(), QString("Contatti nel file: 4"));
            QVERIFY(grid->horizontalHeaderItem(0)->toolTip().contains("importata come contatto"));

            child<QToolButton>(dlg, "SpeedButtonAvanti")->click();
            QCOMPARE(dlg->step(), 2);
            // Nothing mapped: the message, nothing imported.
            child<QToolButton>(dlg, "SpeedButtonImporta")->click();
            QVERIFY(ui.messages.lastText().startsWith("Devi associare almeno il campo \"Nome\"."));

            // The dialog grows for the further slots around its centre.
            const QPoint centre = dlg->geometry().center();
            const int width = dlg->width();
            child<QToolButton>(dlg, "SpeedButtonConcatena")->click();
            QVERIFY(dlg->slot("ragsoc", 1)->isVisible());
            QVERIFY(dlg->width() > width);
            QVERIFY2((dlg->geometry().center() - centre).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("%1,%2").arg(dlg->geometry().center().x()).arg(dlg->geometry().center().y())));
            dlg->slot("ragsoc", 0)->setCurrentIndex(0);
            dlg->slot("ragsoc", 1)->setCurrentIndex(1);
            dlg->slot("tel", 0)->setCurrentIndex(2);
            QTest::mouseClick(dlg->firstLineBox(), Qt::LeftButton, {}, QPoint(8, dlg->firstLineBox()->height() / 2));
            QVERIFY(dlg->firstLineBox()->isChecked());
            QVERIFY(grid->horizontalHeaderItem(0)->toolTip().contains("non viene importata"));
            dlg->addGroupBox()->setChecked(true);
            QVERIFY(dlg->groupField()->isEnabled());
            QVERIFY(dlg->groupField()->currentText().startsWith("Importati-"));
            dlg->groupField()->setCurrentText("Corso");
            child<QToolButton>(dlg, "SpeedButtonImporta")->click();
            QCOMPARE(dlg->counter()->text(), QString("2"));
            QVERIFY(dlg->counter()->styleSheet().contains("#008000"));

            // The same file again in this opening: asked; No imports nothing.
            ui.messages.answers = {false};
            child<QToolButton>(dlg, "SpeedButtonImporta")->click();
            QVERIFY(ui.messages.lastText().startsWith("Vuoi importare nuovamente"));
            counterAfter = dlg->counter()->text();
            d->reject();
        });
        ui.button("SpeedButtonVKC")->click();
        QCOMPARE(driver.opened, QStringList{"TImportContactForm"});
        QCOMPARE(counterAfter, QString("2"));
        // "Mario Rossi" is not "Rossi Mario": both stay; the nameless line
        // is skipped; the search was cleared.
        QCOMPARE(ui.search()->text(), QString());
        QCOMPARE(ui.listed(), QStringList({"Anna Verdi", "Mario Rossi", "Rossi Mario"}));
        QCOMPARE(ui.count("SELECT COUNT(*) FROM VLcon63 WHERE gruppo = 'Corso' AND tel = '06 1'"), 1);
        QVERIFY(ui.tab->groupField()->items().contains("Corso"));
    }

    // A full export maps itself; a vCard file needs no mapping; Esc on
    // step 1 closes.
    void fullExportAndVCardNeedNoMapping()
    {
        ContactsUi ui;
        const QString csv = ui.pd.file("full.csv");
        write(csv, contacttext::encode(contactcsv::fullHeader() + "\r\nNeri Luca;;06 9;;;;;;;;\r\n"));
        const QString vcf = ui.pd.file("amici.vcf");
        write(vcf, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Gialli Sara\r\nTEL;TYPE=CELL:333 1\r\n"
                   "BDAY:1990-05-06\r\nEND:VCARD\r\n");
        ContactDialogDriver driver(ui.shell, [&](QDialog *d) {
            ImportContactDialog *dlg = importDialog(d);
            dlg->loadFile(csv);
            QCOMPARE(dlg->slot("ragsoc", 0)->currentIndex(), 0);
            QCOMPARE(dlg->slot("gruppo", 0)->currentIndex(), 10);
            QVERIFY(dlg->firstLineBox()->isChecked());
            dlg->next();
            dlg->runImport();
            dlg->back();
            dlg->loadFile(vcf);
            QVERIFY(dlg->isVCard());
            QCOMPARE(dlg->preview()->item(0, 0)->text(), QString("Gialli Sara"));
            QVERIFY(!dlg->slot("ragsoc", 0)->isEnabled());
            dlg->next();
            dlg->runImport();
            QCOMPARE(dlg->counter()->text(), QString("1"));
            dlg->back();
            QTest::keyClick(dlg, Qt::Key_Escape);
            QVERIFY(!dlg->isVisible());
        });
        ui.button("SpeedButtonVKC")->click();
        QCOMPARE(ui.listed(), QStringList({"Gialli Sara", "Neri Luca"}));
        QCOMPARE(ui.count("SELECT COUNT(*) FROM VLarc66 WHERE flag = 'Y' AND id = 'Compleanno di Gialli Sara'"), 1);
    }

    // A timer that writes while an import runs (the midnight purge) writes
    // on its own: no transaction is open when it fires, its change is in
    // the file at once, and it stays when the user stops the import.
    void aTimerDuringAnImportWritesOnItsOwn()
    {
        ContactsUi ui;
        Query x(ui.db());
        x.setSql("INSERT INTO VLarc66 (flag, id, datefull, dayofweek) VALUES ('O', 'Scaduto', '2026-03-09', 'X')");
        x.exec();
        QByteArray text = contactcsv::fullHeader().toUtf8() + "\r\n";
        for (int i = 0; i < 500; ++i)
            text += QStringLiteral("Contatto %1;;06 %1;;;;;;;;\r\n").arg(i, 3, 10, QChar('0')).toUtf8();
        const QString csv = ui.pd.file("molti.csv");
        write(csv, text);
        auto purgeSeenElsewhere = [&] {
            Database other(QStringLiteral("OTHER"));
            other.setFilePath(ui.db().filePath());
            Query q(other);
            q.setSql("SELECT COUNT(*) FROM VLarc66 WHERE id = 'Scaduto'");
            q.open();
            return q.valueAt(0, 0).toInt() == 0;
        };
        bool fired = false, inTransaction = true, committed = false;
        ContactDialogDriver driver(ui.shell, [&](QDialog *d) {
            ImportContactDialog *dlg = importDialog(d);
            dlg->loadFile(csv);
            dlg->next();
            QTimer::singleShot(0, dlg, [&, dlg] {
                fired = true;
                inTransaction = sqlite3_get_autocommit(ui.db().engine()) == 0;
                DoneTracking::purgeExpiredOneShots(ui.db(), QDate(2026, 3, 10));
                committed = purgeSeenElsewhere();
                QTest::keyClick(dlg, Qt::Key_Escape);   // stops the import
            });
            dlg->runImport();
            QVERIFY(dlg->counter()->text().toInt() < 500);
            dlg->back();
            QTest::keyClick(dlg, Qt::Key_Escape);
        });
        ui.button("SpeedButtonVKC")->click();
        QVERIFY(fired);
        QVERIFY(!inTransaction);
        QVERIFY(committed);
        QVERIFY(purgeSeenElsewhere());
        QVERIFY(ui.count("SELECT COUNT(*) FROM VLcon63") < 500);
    }

    // A file that went away or is not text: a message, nothing loaded.
    void unreadableFiles()
    {
        ContactsUi ui;
        const QString binary = ui.pd.file("foto.jpg");
        write(binary, QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11));
        ContactDialogDriver driver(ui.shell, [&](QDialog *d) {
            ImportContactDialog *dlg = importDialog(d);
            dlg->loadFile(binary);
            QVERIFY(ui.messages.lastText().contains("non è un file di testo"));
            QVERIFY(!child<QToolButton>(dlg, "SpeedButtonAvanti")->isEnabled());
            dlg->loadFile(ui.pd.file("sparito.csv"));
            QVERIFY(ui.messages.lastText().contains("non esiste"));
            d->reject();
        });
        ui.button("SpeedButtonVKC")->click();
        QCOMPARE(ui.count("SELECT COUNT(*) FROM VLcon63"), 0);
    }
};

QTEST_MAIN(TestContactFiles)
#include "tst_contactfiles.moc"
