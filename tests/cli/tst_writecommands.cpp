/*
 * Checks that the commands which write appointments, contacts, to-dos and notes, and the backup
 * command, store exactly the rows the dialogs store for the same input, and that they refuse bad
 * input with exit code 2, one error line and no change. Each slot builds its own SectionsUi with a
 * fresh archive. Where a dialog is compared, the dialog saves first and the command runs right
 * after, so the command's row takes the next key, and rowOf compares the two rows without their
 * keys. cli fixes --today to Agenda, the same date the dialogs get as agendaDate, so both paths
 * see the same current day. snapshot turns every row of the written tables into one string, which
 * must stay the same across a refused command.
 */
#include "../agenda/ui/SectionsUiFixture.h"
#include "agenda/AppointmentStore.h"
#include "agenda/ui/AppointmentFields.h"
#include "agenda/ui/AppointmentDialog.h"
#include "contacts/Contact.h"
#include "contacts/ui/ContactDialog.h"
#include "platform/ui/NotesEdit.h"
#include "store/Database.h"
#include "todo/TodoStore.h"
#include "notes/NoteStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

using namespace vk;
using vk::test::SectionsUi;

namespace {
// The day used as today by every command and as the agenda date by every dialog.
const QDate Agenda(2026, 12, 13);

// Every row of the tables the commands write, as text: equal before and
// after a refused command when nothing was written.
QString snapshot(Database &db)
{
    QString all;
    // The tables that the commands in this file write.
    for (const char *table : {"VLarc66", "VLcon63", "VLtod63", "VLnot80", "VLcat80"}) {
        Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        q.open();
        for (int r = 0; r < q.rowCount(); ++r)
            for (const QVariant &v : q.rowValues(r))
                all += (v.isNull() ? QStringLiteral("<null>") : v.toString()) + QLatin1Char('|');
        all += QLatin1Char('\n');
    }
    return all;
}

// A row without its key: what the organizer shows of it.
QVariantMap rowOf(Database &db, const QString &table, const QString &key, qint64 value)
{
    Query q(db);
    // The table and key column go into the SQL as text, while the key value is bound as :k. Both
    // names come from this file.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :k").arg(table, key));
    q.setInt(QStringLiteral("k"), value);
    q.open();
    QVariantMap m;
    // A missing row gives an empty map.
    if (!q.isEmpty())
        for (const QString &f : q.fieldNames())
            if (f != key)
                m.insert(f, q.value(f));
    return m;
}

void typeTime(QLineEdit *field, const QString &digits)
{
    // Focus and Home put the cursor at the first position, so the digits are typed from the start
    // of the field, for example 0930 for half past nine.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClicks(field, digits);
}

qint64 keyOf(const vk::test::CliResult &r, const char *column)
{
    // A missing column, or output that is not JSON, gives 0.
    return QJsonDocument::fromJson(r.out.toUtf8()).object().value(QLatin1String(column)).toInteger();
}
} // namespace

// The commands that write appointments, contacts, to-dos and notes, and
// make backups: the same rows as the dialogs write, the same checks, one
// line and exit code 2 for bad input with nothing written.
class TestWriteCommands : public QObject {
    Q_OBJECT

    test::CliResult cli(SectionsUi &ui, const QStringList &args)
    {
        // --today is Agenda in ISO form, 2026-12-13, and comes before the command's own arguments.
        return test::runCli(QStringList{"--workdir", ui.pd.workFolder(), "--today", Agenda.toString(Qt::ISODate)} + args,
                            ui.pd.path());
    }

private slots:
    void badInputWritesNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // A valid one-shot add, which several cases below extend with one bad option.
        const QStringList add{"appointments", "add", "oneshot", "Dentista", "--date", "2026-12-20"};
        QTest::newRow("add: no date") << QStringList{"appointments", "add", "weekly", "Palestra"} << "manca --date";
        QTest::newRow("add: unknown kind") << QStringList{"appointments", "add", "daily", "X", "--date", "2026-12-20"}
                                           << "tipo sconosciuto: daily";
        // 30 February does not exist, so the date is refused while it is parsed.
        QTest::newRow("add: bad date") << QStringList{"appointments", "add", "oneshot", "X", "--date", "2026-02-30"}
                                       << "data non valida per --date: 2026-02-30";
        QTest::newRow("add: empty description") << QStringList{"appointments", "add", "oneshot", "", "--date", "2026-12-20"}
                                                << "Manca la descrizione dell'impegno.";
        // 256 characters, one over the 255 allowed.
        QTest::newRow("add: long description")
            << QStringList{"appointments", "add", "oneshot", QString(256, 'd'), "--date", "2026-12-20"}
            << "La descrizione supera 255 caratteri.";
        // 24:00 is refused as a start time, and 9:7 as an end time.
        QTest::newRow("add: bad start") << add + QStringList{"--from", "24:00"}
                                        << "Il valore immesso nel campo \"Dalle\" non è un orario valido.";
        QTest::newRow("add: bad end") << add + QStringList{"--to", "9:7"}
                                      << "Il valore immesso nel campo \"Alle\" non è un orario valido.";
        // The expiry 2026-12-19 is one day before the date 2026-12-20.
        QTest::newRow("add: expiry before the date") << add + QStringList{"--until", "2026-12-19"}
                                                     << "La scadenza non può precedere la data dell'impegno.";
        QTest::newRow("add: expiry and torment") << add + QStringList{"--until", "2026-12-30", "--mode", "torment"}
                                                 << "--until non vale con --mode torment o delete-after";
        QTest::newRow("add: unknown mode") << add + QStringList{"--mode", "forever"} << "modo sconosciuto: forever";
        // --mode on a weekly appointment is refused, while the one-shot rows of the other data
        // slot accept it.
        QTest::newRow("add: mode of a weekly one")
            << QStringList{"appointments", "add", "weekly", "X", "--date", "2026-12-20", "--mode", "torment"}
            << "--mode vale solo per gli impegni giornalieri";
        QTest::newRow("add: every other one-shot") << add + QStringList{"--every-other"} << "--every-other vale per";
        QTest::newRow("add: unknown option") << add + QStringList{"--colour", "red"} << "opzione sconosciuta: --colour";
        // The set and delete cases with code 1 act on the rows that badInputWritesNothing inserts
        // with key 1, and 999 never exists there.
        QTest::newRow("set: bad code") << QStringList{"appointments", "set", "1x", "--note", "n"}
                                       << "codice di impegno non valido: 1x";
        QTest::newRow("set: missing") << QStringList{"appointments", "set", "999", "--note", "n"}
                                      << "nessun impegno con codice 999";
        QTest::newRow("set: both switches") << QStringList{"appointments", "set", "1", "--advance", "--no-advance"}
                                            << "--advance e --no-advance si escludono";
        // Appointment 1 is a torment, so --until is refused on set just as it is on add.
        QTest::newRow("set: expiry on a torment") << QStringList{"appointments", "set", "1", "--until", "2027-01-01"}
                                                  << "--until non vale con --mode torment o delete-after";
        QTest::newRow("set: empty description") << QStringList{"appointments", "set", "1", "--description", ""}
                                                << "Manca la descrizione dell'impegno.";
        QTest::newRow("delete: missing") << QStringList{"appointments", "delete", "999"} << "nessun impegno con codice 999";
        QTest::newRow("delete: no code") << QStringList{"appointments", "delete"} << "uso: velmora appointments delete";
        QTest::newRow("contact: blank name") << QStringList{"contacts", "add", "   "} << "Manca il nome del contatto.";
        QTest::newRow("contact: long name") << QStringList{"contacts", "add", QString(51, 'n')}
                                            << "Il campo \"ragsoc\" supera 50 caratteri.";
        QTest::newRow("contact: long group") << QStringList{"contacts", "add", "Anna", "--group", QString(51, 'g')}
                                             << "Il campo \"gruppo\" supera 50 caratteri.";
        QTest::newRow("contact: bad birthday") << QStringList{"contacts", "add", "Anna", "--birthday", "05/04/1980"}
                                               << "data non valida per --birthday: 05/04/1980";
        // contacts set accepts none to drop a birthday, but add does not.
        QTest::newRow("contact: none on add") << QStringList{"contacts", "add", "Anna", "--birthday", "none"}
                                              << "data non valida per --birthday: none";
        QTest::newRow("contact: set blank name") << QStringList{"contacts", "set", "1", "--name", ""}
                                                 << "Manca il nome del contatto.";
        QTest::newRow("contact: set missing") << QStringList{"contacts", "set", "999", "--tel", "1"}
                                              << "nessun contatto con codice 999";
        QTest::newRow("contact: delete bad code") << QStringList{"contacts", "delete", "-1"}
                                                  << "codice di contatto non valido: -1";
        QTest::newRow("todo: set missing") << QStringList{"todo", "set", "999", "--priority", "3"}
                                           << "compito inesistente: 999";
        QTest::newRow("todo: set percent") << QStringList{"todo", "set", "1", "--percent", "101"}
                                           << "Percentuale non valida: 101 (da 0 a 100).";
        QTest::newRow("todo: set priority") << QStringList{"todo", "set", "1", "--priority", "0"}
                                            << "Priorità non valida: 0 (da 1 a 99).";
        QTest::newRow("todo: set blank") << QStringList{"todo", "set", "1", "--description", " "}
                                         << "La descrizione del compito è vuota.";
        QTest::newRow("todo: delete missing") << QStringList{"todo", "delete", "999"} << "compito inesistente: 999";
        QTest::newRow("note: delete missing") << QStringList{"note", "delete", "999"} << "nota inesistente: 999";
        QTest::newRow("note: delete bad code") << QStringList{"note", "delete", "uno"} << "codice di nota non valido: uno";
        QTest::newRow("backup: no file") << QStringList{"backup"} << "uso: velmora backup FILE";
        // @archive and @existing become real paths in badInputWritesNothing. Writing over the
        // archive in use is refused even with --force.
        QTest::newRow("backup: over the archive") << QStringList{"backup", "@archive", "--force"}
                                                  << "Non posso scrivere il backup sull'archivio in uso";
        // An existing file is refused without --force, and the file must stay empty.
        QTest::newRow("backup: existing file") << QStringList{"backup", "@existing"} << "esiste già: aggiungi --force";
    }
    void badInputWritesNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        // A fresh archive for each row, holding one torment appointment, one contact and one
        // to-do, each checked to get key 1.
        SectionsUi ui;
        AppointmentDraft torment;
        torment.kind = Kind::OneShot;
        // Date and expiry both fall on Agenda.
        torment.date = torment.expiry = Agenda;
        torment.description = QStringLiteral("Bolletta");
        torment.torment = true;
        QCOMPARE(AppointmentStore(ui.db()).insert(torment, Agenda), 1);
        Contact c;
        c.ragsoc = QStringLiteral("Anna");
        QCOMPARE(ContactStore(ui.db()).insert(c), 1);
        TodoDraft t;
        t.description = QStringLiteral("Latte");
        QCOMPARE(TodoStore(ui.db()).insert(t), 1);
        const QString existing = ui.pd.file("copia.abs");
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The placeholders are replaced only now, once this row's folder and archive paths exist.
        args.replaceInStrings("@archive", ui.db().filePath()).replaceInStrings("@existing", existing);
        // Taken after the fixture rows and the empty file are written, so only the command itself
        // can change it.
        const QString before = snapshot(ui.db());

        const test::CliResult r = cli(ui, args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Exactly one line on standard error.
        QCOMPARE(r.err.count('\n'), 1);
        // Every table reads back exactly as it did before the command.
        QCOMPARE(snapshot(ui.db()), before);
        // The existing backup target still has 0 bytes.
        QCOMPARE(QFileInfo(existing).size(), 0);
    }

    // The row "appointments add" writes is the row of the add dialog given
    // the same values, for every kind.
    void addWritesWhatTheDialogWrites_data()
    {
        // kind is the dialog's Kind, and option is the objectName of the check box the dialog
        // clicks. args holds the command's kind word, followed by the options that match that
        // check box.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("one-shot, delete after")
            << int(Kind::OneShot) << "CheckBox_DeleteAfter" << QStringList{"oneshot", "--mode", "delete-after"};
        QTest::newRow("one-shot, torment") << int(Kind::OneShot) << "CheckBox_Torment"
                                           << QStringList{"oneshot", "--mode", "torment"};
        QTest::newRow("yearly, every other") << int(Kind::Yearly) << "CheckBox_Biannuale"
                                             << QStringList{"yearly", "--every-other"};
        QTest::newRow("monthly, every other") << int(Kind::Monthly) << "CheckBox_Bimestrale"
                                              << QStringList{"monthly", "--every-other"};
        QTest::newRow("weekly, until") << int(Kind::Weekly) << "CheckBox_scadenza"
                                       << QStringList{"weekly", "--until", "2027-03-31"};
    }
    void addWritesWhatTheDialogWrites()
    {
        QFETCH(int, kind);
        QFETCH(QString, option);
        QFETCH(QStringList, args);
        SectionsUi ui;
        const QDate date(2027, 1, 29);
        // The dialog gets the same agenda day that the commands get as --today.
        DialogContext c = DialogContext::fromState(ui.state, Kind(kind));
        c.agendaDate = Agenda;
        std::unique_ptr<AppointmentDialog> d(new AppointmentDialog(Kind(kind), AppointmentDialog::Mode::Add, c));
        d->show();
        AppointmentFields *f = d->fields();
        f->setDate(date);
        QTest::keyClicks(f->description(), QStringLiteral("dentista"));
        // The dialog gets these as typed digits, while the command gets 9:30 and 10.15, so both
        // separators must give the same stored times.
        typeTime(f->timeFrom(), QStringLiteral("0930"));
        typeTime(f->timeTo(), QStringLiteral("1015"));
        f->notes()->setText(QStringLiteral("portare le lastre"));
        // CheckBox_Anticipo is clicked for every row and matched by --advance on the command.
        f->option(QStringLiteral("CheckBox_Anticipo"))->click();
        f->option(option)->click();
        // Only the expiry row sets the picker, to the 2027-03-31 the command gets as --until.
        if (option == QLatin1String("CheckBox_scadenza"))
            d->findChild<QDateEdit *>(QStringLiteral("DateTimePicker_scadenza"))->setDate(QDate(2027, 3, 31));
        d->insertAndClose();
        QCOMPARE(d->savedCount(), 1);

        const test::CliResult r =
            cli(ui, QStringList{"--json", "appointments", "add"} + args.mid(0, 1)
                        + QStringList{"dentista", "--date", "2027-01-29", "--from", "9:30", "--to", "10.15", "--note",
                                      "portare le lastre", "--advance"}
                        + args.mid(1));
        QCOMPARE(r.exitCode, 0);
        // The command's row follows the dialog's, so its key is one higher.
        QCOMPARE(keyOf(r, "codimp"), d->lastSavedKey() + 1);
        // Apart from the key, the command's row equals the dialog's.
        QCOMPARE(rowOf(ui.db(), "VLarc66", "codimp", d->lastSavedKey() + 1),
                 rowOf(ui.db(), "VLarc66", "codimp", d->lastSavedKey()));
        // The JSON answer holds one key per column of VLarc66.
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().keys().size(), ui.db().columns("VLarc66").size());
    }

    // "appointments set" changes what it is given, as the modify dialog
    // does (a new date starts the done state again), and keeps the rest.
    void setChangesWhatTheModifyDialogChanges()
    {
        SectionsUi ui;
        AppointmentDraft w;
        w.kind = Kind::Weekly;
        w.date = w.expiry = QDate(2026, 12, 14);
        w.description = QStringLiteral("Palestra");
        w.alternate = true;
        w.search = QStringLiteral("Rossi");
        // Two identical weekly rows: one for the dialog and one for the command.
        const qint64 byDialog = AppointmentStore(ui.db()).insert(w, Agenda);
        const qint64 byCli = AppointmentStore(ui.db()).insert(w, Agenda);
        // Both are marked done for 2026-12-14 first, so the later date change can be seen to clear
        // the done state.
        for (qint64 k : {byDialog, byCli})
            QCOMPARE(test::runCli({"--workdir", ui.pd.workFolder(), "done", QString::number(k), "2026-12-14"},
                                  ui.pd.path()).exitCode, 0);

        DialogContext c = DialogContext::fromState(ui.state, Kind::Weekly);
        c.agendaDate = Agenda;
        // Modify mode on byDialog: the date moves to 2026-12-17, the start to 18:00, and a click
        // on CheckBox_Bisettimanale matches the command's --no-every-other on a row stored with
        // alternate true.
        std::unique_ptr<AppointmentDialog> d(new AppointmentDialog(Kind::Weekly, AppointmentDialog::Mode::Modify, c, byDialog));
        d->show();
        d->fields()->setDate(QDate(2026, 12, 17));
        typeTime(d->fields()->timeFrom(), QStringLiteral("1800"));
        d->fields()->option(QStringLiteral("CheckBox_Bisettimanale"))->click();
        d->modify();
        QCOMPARE(d->savedCount(), 1);

        const test::CliResult r = cli(ui, {"appointments", "set", QString::number(byCli), "--date", "2026-12-17",
                                           "--from", "18:00", "--no-every-other"});
        QCOMPARE(r.exitCode, 0);
        // The text answer is one confirmation line naming the key and the description.
        QCOMPARE(r.out, QStringLiteral("Impegno %1 \"Palestra\" modificato.\n").arg(byCli));
        const QVariantMap row = rowOf(ui.db(), "VLarc66", "codimp", byCli);
        QCOMPARE(row, rowOf(ui.db(), "VLarc66", "codimp", byDialog));
        // 2026-12-17 is a Thursday, and the day name is stored for the new date.
        QCOMPARE(row.value("dayofweek").toString(), QStringLiteral("giovedì"));
        // ricerca, which the command is not given, keeps Rossi.
        QCOMPARE(row.value("ricerca").toString(), QStringLiteral("Rossi"));
        // flagfatto is back to N after the date change.
        QCOMPARE(row.value("flagfatto").toString(), QStringLiteral("N"));

        QCOMPARE(cli(ui, {"appointments", "delete", QString::number(byCli)}).exitCode, 0);
        // Deleting the command's row leaves one row, the dialog's.
        QCOMPARE(ui.rows(), 1);
    }

    // "contacts add" writes the contact of the add dialog and, with
    // --birthday, the yearly appointment the birthday menu's "Inserisci"
    // writes; "set" moves it, "delete" takes the contact and its birthday.
    void contactsWithTheirBirthday()
    {
        SectionsUi ui;
        ContactDialogContext cc;
        cc.db = &ui.db();
        cc.programFolder = ui.pd.path();
        ContactDialog dialog(nullptr, ContactDialog::Mode::Add, cc);
        dialog.show();
        // The name is typed as "verdi; anna", and the JSON answer below shows both paths store it
        // as "Verdi  anna".
        QTest::keyClicks(dialog.edit("Edit_ragsoc"), QStringLiteral("verdi; anna"));
        QTest::keyClicks(dialog.edit("Edit_tel"), QStringLiteral("06 1234567"));
        QTest::keyClicks(dialog.edit("Edit_email"), QStringLiteral("anna@esempio.it"));
        QTest::keyClicks(dialog.edit("Edit_Site"), QStringLiteral("https://esempio.it"));
        dialog.address()->setPlainText(QStringLiteral("Via Roma 1"));
        dialog.groupBox()->setEditText(QStringLiteral("Clienti"));
        dialog.insertAndClose();
        QCOMPARE(dialog.savedCount(), 1);
        const qint64 byDialog = dialog.lastSavedKey();

        DialogContext yc = DialogContext::fromState(ui.state, Kind::Yearly);
        yc.agendaDate = Agenda;
        // The birthday dialog gets the contact's key, name and email, as the birthday menu passes
        // them.
        yc.birthdayKey = QString::number(byDialog);
        yc.birthdayName = QStringLiteral("Verdi  anna");
        yc.birthdayEmail = QStringLiteral("anna@esempio.it");
        std::unique_ptr<AppointmentDialog> birthday(new AppointmentDialog(Kind::Yearly, AppointmentDialog::Mode::Add, yc));
        birthday->fields()->setDate(QDate(1980, 5, 4));
        birthday->insertAndClose();
        QCOMPARE(birthday->savedCount(), 1);

        // The command gets the same values plus --birthday, which writes the contact and its
        // yearly appointment in one call.
        test::CliResult r = cli(ui, {"--json", "contacts", "add", "verdi; anna", "--tel", "06 1234567", "--email",
                                     "anna@esempio.it", "--web", "https://esempio.it", "--address", "Via Roma 1",
                                     "--group", "Clienti", "--birthday", "1980-05-04"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject answer = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const qint64 byCli = answer.value("codcon").toInteger();
        QCOMPARE(answer.value("birthday").toString(), QStringLiteral("1980-05-04"));
        QCOMPARE(answer.value("ragsoc").toString(), QStringLiteral("Verdi  anna"));
        // The contact rows are equal without their keys.
        QCOMPARE(rowOf(ui.db(), "VLcon63", "codcon", byCli), rowOf(ui.db(), "VLcon63", "codcon", byDialog));
        // Two rows match flag = 'Y': the dialog's birthday and the command's.
        QCOMPARE(ui.rows("flag = 'Y'"), 2);
        QVariantMap cliBirthday = rowOf(ui.db(), "VLarc66", "codimp", birthday->lastSavedKey() + 1);
        QVariantMap dialogBirthday = rowOf(ui.db(), "VLarc66", "codimp", birthday->lastSavedKey());
        // dayindex holds the key of each birthday's contact, so it is taken out and checked before
        // the remaining fields are compared.
        QCOMPARE(cliBirthday.take("dayindex").toLongLong(), byCli);
        QCOMPARE(dialogBirthday.take("dayindex").toLongLong(), byDialog);
        QCOMPARE(cliBirthday, dialogBirthday);
        QCOMPARE(ui.rows("flag = 'Y' AND id = 'Compleanno di Verdi  anna'"), 2);
        Query groups(ui.db());
        // Clienti is listed once in VLcat80 for sezione C, although both paths added it.
        groups.setSql(QStringLiteral("SELECT COUNT(*) FROM VLcat80 WHERE sezione = 'C' AND id = 'Clienti'"));
        groups.open();
        QCOMPARE(groups.valueAt(0, 0).toInt(), 1);

        // set moves the birthday to 1980-06-04 and sets the mobile number in one call.
        r = cli(ui, {"--json", "contacts", "set", QString::number(byCli), "--birthday", "1980-06-04", "--mobile", "347"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("birthday").toString(), QStringLiteral("1980-06-04"));
        QCOMPARE(ContactStore(ui.db()).load(byCli)->mobile, QStringLiteral("347"));
        // The contact still has one birthday row, moved rather than added.
        QCOMPARE(ContactStore(ui.db()).birthdays(byCli).size(), 1);
        // data for 1980-06-04 is 06/04, month before day.
        QCOMPARE(rowOf(ui.db(), "VLarc66", "dayindex", byCli).value("data").toString(), QStringLiteral("06/04"));

        r = cli(ui, {"contacts", "delete", QString::number(byCli)});
        QCOMPARE(r.exitCode, 0);
        // Deleting the contact also deletes its linked birthday, and the message names both.
        QCOMPARE(r.out, QStringLiteral("Contatto %1 \"Verdi  anna\" eliminato, con l'impegno collegato "
                                       "\"Compleanno di Verdi  anna\".\n").arg(byCli));
        QVERIFY(!ContactStore(ui.db()).load(byCli));
        // Only the dialog contact's birthday is left.
        QCOMPARE(ui.rows("flag = 'Y'"), 1);

        // none removes the dialog contact's birthday and keeps the contact itself.
        r = cli(ui, {"contacts", "set", QString::number(byDialog), "--birthday", "none"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(ui.rows("flag = 'Y'"), 0);
        QVERIFY(ContactStore(ui.db()).load(byDialog));
    }

    // To-dos changed and deleted, a note deleted, a backup written: each
    // answer in JSON is the row keyed by the table's columns.
    void todoNoteAndBackup()
    {
        SectionsUi ui;
        TodoDraft t;
        t.description = QStringLiteral("Latte");
        t.group = QStringLiteral("Spesa");
        // A to-do and a note for the set and delete commands below.
        const qint64 codtod = TodoStore(ui.db()).insert(t);
        const qint64 codnot = NoteStore(ui.db()).insert(QStringLiteral("Ricetta"), QStringLiteral("farina"), QString());

        // Setting 100 percent marks the to-do Yes. Priority and note change, while gruppo keeps
        // Spesa.
        test::CliResult r = cli(ui, {"--json", "todo", "set", QString::number(codtod), "--percent", "100", "--priority",
                                     "12", "--note", "intero"});
        QCOMPARE(r.exitCode, 0);
        QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
        // The answer has one key per column of VLtod63.
        QCOMPARE(o.keys().size(), ui.db().columns("VLtod63").size());
        QCOMPARE(o.value("flag").toString(), QStringLiteral("Yes"));
        QCOMPARE(o.value("priority").toInt(), 12);
        QCOMPARE(o.value("gruppo").toString(), QStringLiteral("Spesa"));
        QCOMPARE(o.value("note").toString(), QStringLiteral("intero"));
        // Lowering to 40 percent turns the flag back to No.
        r = cli(ui, {"--json", "todo", "set", QString::number(codtod), "--percent", "40"});
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("flag").toString(), QStringLiteral("No"));

        r = cli(ui, {"--json", "todo", "delete", QString::number(codtod)});
        QCOMPARE(r.exitCode, 0);
        // The delete answer is the removed row, here with id Latte.
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("id").toString(), QStringLiteral("Latte"));
        QVERIFY(!TodoStore(ui.db()).find(codtod));

        r = cli(ui, {"note", "delete", QString::number(codnot)});
        QCOMPARE(r.exitCode, 0);
        // The text answer for a deleted note gives its key and title.
        QCOMPARE(r.out, QStringLiteral("Nota %1 \"Ricetta\" eliminata.\n").arg(codnot));
        QVERIFY(!NoteStore(ui.db()).find(codnot));

        const QString target = ui.pd.file("copie a mano/vkarc.abs");
        // The target sits in a folder whose name has a space, and that folder is created before
        // the backup.
        QDir().mkpath(QFileInfo(target).path());
        r = cli(ui, {"--json", "backup", target});
        QCOMPARE(r.exitCode, 0);
        // The answer names the file that was written.
        QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).object().value("file").toString(), target);
        Database copy;
        copy.setFilePath(target);
        // The copy opens as an archive of its own, and its VLset63 holds one row.
        copy.open();
        Query q(copy);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM VLset63"));
        q.open();
        QCOMPARE(q.valueAt(0, 0).toInt(), 1);
        // Writing over an existing backup succeeds with --force.
        QCOMPARE(cli(ui, {"backup", target, "--force"}).exitCode, 0);
    }
};

// QTEST_MAIN rather than the GUI-less form, because the slots here show dialogs.
QTEST_MAIN(TestWriteCommands)
#include "tst_writecommands.moc"
