/*
 * Tests Archive, which finds the program's work folder, opens or creates vkarc.abs there and
 * brings it to the current layout. Its helpers for safety copies, archive checks, settings, themes
 * and the Net.txt redirect are tested alongside it. Each test makes a fresh ProgramDir and
 * prepares files on disk, such as a legacy layout, a restore.abs, a DROPSET marker, a redirect or
 * a damaged file. It then opens an Archive with a RecordingArchiveUi and checks the database and
 * the recorded questions, informations and warnings. Small helpers run SQL through Query, hash or
 * write files, and build archives as an older version or a first start leaves them. Several tests
 * scope an Archive or Database so it closes before the next one opens the same file.
 */
#include "ArchiveTestUi.h"
#include "TestSupport.h"

#include "store/Archive.h"
#include "store/ArchiveCheck.h"
#include "store/DbError.h"
#include "store/SafetyCopies.h"
#include "store/Query.h"
#include "store/Schema.h"
#include "store/SchemaBuilder.h"
#include "store/SchemaUpgrade.h"
#include "store/Settings.h"
#include "store/ThemeFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace vk;
using vk::test::ProgramDir;
using vk::test::RecordingArchiveUi;

namespace {
// One creation report line for each of the seven tables, in the order the tests expect the whole
// report to list them.
QStringList allReportLines()
{
    QStringList lines;
    for (const char *n : {"GRUPPI", "NOTE", "LISTA", "IMPEGNI", "DEPOSITO", "CONTATTI", "OPZIONI"})
        lines << QStringLiteral("-> Archivio %1 <<creato ex-novo>>").arg(QLatin1String(n));
    return lines;
}

// SHA-256 of the file's content, or an empty array when it cannot be opened; used to show that an
// opening wrote nothing.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Parent folders are created first. A failing QVERIFY here returns only from this helper: the test
// is marked failed, but the caller goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Takes the first column of the first row, which is the number a COUNT query returns.
qint64 count(Database &db, const QString &sql)
{
    Query q(db);
    q.setSql(sql);
    q.open();
    return q.valueAt(0, 0).toLongLong();
}

// Binds at most one named text parameter; an empty parameter name skips the binding, and value is
// then ignored.
void exec(Database &db, const QString &sql, const QString &param = QString(), const QString &value = QString())
{
    Query q(db);
    q.setSql(sql);
    if (!param.isEmpty())
        q.setText(param, value);
    q.exec();
}

// Opens the default archive of pd once (a first start) and runs sql on it.
void firstStartThen(const ProgramDir &pd, const QString &sql)
{
    // The archive is local, so it closes when this function returns and the caller can open the
    // same file again.
    RecordingArchiveUi ui;
    Archive a(ui);
    QVERIFY(a.open(pd.path()));
    exec(a.database(), sql);
}

// A current archive of the program written at path, with one contact.
void makeArchiveAt(const ProgramDir &pd, const QString &path, const QString &contact)
{
    RecordingArchiveUi ui;
    // The archive is built in a side folder of the program folder, and any file left there is
    // removed first so openIn creates a fresh one.
    const QString folder = pd.file("fabbrica");
    QFile::remove(folder + "/vkarc.abs");
    {
        Archive b(ui);
        b.openIn(folder, pd.path());
        exec(b.database(), "INSERT INTO VLcon63 (ragsoc) VALUES (:r)", "r", contact);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::rename does not overwrite, so nothing may already exist at path.
    QVERIFY(QFile::rename(folder + "/vkarc.abs", path));
}

QStringList filesLike(const QString &folder, const QString &pattern)
{
    // Only files are listed, and only their names, matched against a wildcard pattern.
    return QDir(folder).entryList({pattern}, QDir::Files);
}

// An archive as an older version left it: the seven tables as first created
// (settings with 31 columns, notes and to-do without gruppo), with the
// settings upgrade applied up to lastStep (0: none).
void makeLegacyArchive(const QString &path, int lastStep, bool withGroupColumns = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A Database on its own connection name, used without Archive so none of the opening steps
    // run.
    Database db(QStringLiteral("legacy"));
    db.setFilePath(path);
    db.open();
    // Each table is created from the schema definitions, then the default settings row and the C
    // group seeds are inserted.
    for (const schema::TableDef &t : schema::tables())
        exec(db, schema::createStatement(t));
    SettingsStore(db).insertDefaults();
    for (const QString &g : SchemaBuilder::seedGroups('C'))
        exec(db, "INSERT INTO VLcat80 (id, sezione) VALUES (:id, 'C')", "id", g);
    // Only steps numbered up to lastStep add their columns; with 0, none apply.
    for (const schema::UpgradeStep &s : schema::settingsUpgradeSteps())
        if (s.number <= lastStep)
            for (const QString &st : schema::addColumnStatements("VLset63", s.columns))
                exec(db, st);
    if (withGroupColumns) {
        exec(db, "ALTER TABLE VLnot80 ADD COLUMN gruppo CHAR(50)");
        exec(db, "ALTER TABLE VLtod63 ADD COLUMN gruppo CHAR(50)");
    }
    // Four contacts with group spellings: the legacy test expects two of them emptied when no step
    // was done, and 'Lavoro' kept in every case.
    for (const char *g : {"nessuno", "NESSUNO", "Nessuno ", "Lavoro"})
        exec(db, "INSERT INTO VLcon63 (ragsoc, gruppo) VALUES ('x', :g)", "g", QString::fromLatin1(g));
    // One note and one to-do row let the test show that old rows survive the upgrade.
    exec(db, "INSERT INTO VLnot80 (id, note) VALUES ('Nota vecchia', 'testo')");
    exec(db, "INSERT INTO VLtod63 (id, flag, percento) VALUES ('Compito', 'No', 0)");
    // The connection is closed so Archive can open the file.
    db.close();
}
} // namespace

class TestArchive : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesEverything()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // With no Net.txt, the work folder is the ProgramDir's default one.
        QCOMPARE(a.workFolder(), pd.workFolder());
        QVERIFY(QFile::exists(pd.file("myarcs/vkarc.abs")));
        // A first start reports every one of the seven tables as created.
        QCOMPARE(a.creationReport(), allReportLines());
        // The report text names the folder in the platform's native separators.
        QVERIFY(a.creationReportText().contains("Tutto questo è accaduto nella cartella:\n"
                                                + QDir::toNativeSeparators(pd.workFolder())));
        // A first start asks nothing and warns of nothing.
        QVERIFY(ui.questions.isEmpty() && ui.warnings.isEmpty());
        // No restore file was there, so none was swapped in.
        QVERIFY(a.noRestore());

        Database &db = a.database();
        // The settings table has exactly the current column list, in the same order.
        QCOMPARE(db.columns("VLset63"), schema::settingsColumns());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLset63"), 1);
        QCOMPARE(SettingsStore(db).load(), Settings{});
        // Columns added by the steps after the creation insert hold the
        // step defaults, the last three stay empty.
        Query q(db);
        q.setSql("SELECT * FROM VLset63");
        q.open();
        QCOMPARE(q.integer("futuro_days"), 5);
        QCOMPARE(q.text("theme_name"), QString("default"));
        QCOMPARE(q.value("TabToDoVisible").toInt(), 1);
        QVERIFY(q.isNull("mem_group_contact") && q.isNull("mem_group_note") && q.isNull("mem_group_list"));
        QVERIFY(!q.isNull("migrationinfo") && !q.boolean("migrationinfo"));

        // Each section holds exactly its seed list, and exactly one of its rows has a NULL id.
        for (const char *sec : {"C", "N", "L"}) {
            const QStringList seeds = SchemaBuilder::seedGroups(QLatin1Char(*sec));
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM VLcat80 WHERE sezione = '%1'").arg(sec)),
                     seeds.size());
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM VLcat80 WHERE sezione = '%1' AND id IS NULL").arg(sec)),
                     1);
        }
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLcat80"), 16 + 16 + 8);
        // The tables holding user data start empty.
        for (const char *t : {"VLnot80", "VLtod63", "VLarc66", "VLshot80", "VLcon63"})
            QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 0);
    }

    void currentArchivePassesWithReadsOnly()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        {
            Archive a(ui);
            QVERIFY(a.open(pd.path()));
        }
        // The hash is taken after the first start's archive has closed.
        const QByteArray before = fileHash(pd.file("myarcs/vkarc.abs"));
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // Opening a current archive creates nothing, so both forms of the report are empty.
        QVERIFY(a.creationReport().isEmpty());
        QVERIFY(a.creationReportText().isEmpty());
        // The connection is closed before hashing, so the file on disk is what gets compared.
        a.database().close();
        // An equal hash means the second opening only read the file.
        QCOMPARE(fileHash(pd.file("myarcs/vkarc.abs")), before);
    }

    void legacyArchiveUpgradedInOneStart_data()
    {
        // doneSteps is how many settings upgrade steps the legacy file already has; groupColumns
        // says whether notes and to-do already have their gruppo column.
        QTest::addColumn<int>("doneSteps");
        QTest::addColumn<bool>("groupColumns");
        QTest::newRow("first layout") << 0 << false;
        QTest::newRow("cut after step 1") << 1 << false;
        QTest::newRow("cut inside the middle") << 6 << false;
        QTest::newRow("cut before the group columns") << 12 << false;
        QTest::newRow("cut before step 13") << 12 << true;
        QTest::newRow("cut before step 15") << 14 << true;
        QTest::newRow("cut before the calendar identities") << 15 << true;
    }

    void legacyArchiveUpgradedInOneStart()
    {
        QFETCH(int, doneSteps);
        QFETCH(bool, groupColumns);
        ProgramDir pd;
        // The legacy file goes where a start looks for the archive, so open upgrades it rather
        // than creating one.
        makeLegacyArchive(pd.file("myarcs/vkarc.abs"), doneSteps, groupColumns);
        RecordingArchiveUi ui;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // An upgrade counts as no creation, so the report stays empty.
        QVERIFY(a.creationReport().isEmpty());
        Database &db = a.database();
        // After one opening every column is in place, whatever step the legacy file stopped at.
        QCOMPARE(db.columns("VLset63"), schema::settingsColumns());
        QVERIFY(db.columns("VLnot80").contains("gruppo"));
        QVERIFY(db.columns("VLtod63").contains("gruppo"));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLset63"), 1);
        // The old note and to-do rows survive the upgrade.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLnot80 WHERE id = 'Nota vecchia'"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLtod63"), 1);
        // The steps that add a table of their own: the calendar identities,
        // then the identities of every kind that took their place.
        QVERIFY(!db.tableExists("VLics20"));
        QCOMPARE(db.columns("VLuid27"), (QStringList{"coduid", "sezione", "codice", "uid", "giorno", "tipo"}));

        Query q(db);
        q.setSql("SELECT * FROM VLset63");
        q.open();
        // Only when no step was done are the settings columns added during this opening checked
        // for their defaults.
        if (doneSteps == 0) {
            QCOMPARE(q.integer("futuro_days"), 5);
            QCOMPARE(q.text("theme_name"), QString("default"));
            QVERIFY(q.boolean("TabShotVisible") && q.boolean("TabToDoVisible"));
            QVERIFY(!q.isNull("solalettura") && !q.boolean("solalettura"));
            // The first layout named "no group" NESSUNO: emptied once.
            QCOMPARE(count(db, "SELECT COUNT(*) FROM VLcon63 WHERE gruppo IS NULL"), 2);
        } else {
            // With any step already done, no contact loses its group.
            QCOMPARE(count(db, "SELECT COUNT(*) FROM VLcon63 WHERE gruppo IS NULL"), 0);
        }
        // A real group name is never emptied.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLcon63 WHERE gruppo = 'Lavoro'"), 1);
        QVERIFY(q.isNull("mem_group_contact") && q.isNull("mem_group_list"));
        // Seeds of notes and to-do come with their column, once.
        const qint64 notesSeeds = groupColumns ? 0 : SchemaBuilder::seedGroups('N').size();
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLcat80 WHERE sezione = 'N'"), notesSeeds);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLcat80 WHERE sezione = 'L'"),
                 groupColumns ? 0 : SchemaBuilder::seedGroups('L').size());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLcat80 WHERE sezione = 'C'"), 16);
    }

    void migrationNoticeNeedsOldTablesAndBde_data()
    {
        QTest::addColumn<bool>("bde");
        QTest::addColumn<bool>("expected");
        QTest::newRow("old tables and BDE") << true << true;
        QTest::newRow("old tables without BDE") << false << false;
    }

    void migrationNoticeNeedsOldTablesAndBde()
    {
        QFETCH(bool, bde);
        QFETCH(bool, expected);
        ProgramDir pd;
        // A legacy archive with ten steps done, plus old table files beside it whose names differ
        // in case.
        makeLegacyArchive(pd.file("myarcs/vkarc.abs"), 10);
        for (const char *f : {"VLarc66.DB", "VLcon63.db", "VLtod63.DB", "VLset63.DB"})
            writeFile(pd.file(QStringLiteral("myarcs/%1").arg(f)), "old");
        if (bde)
            QDir().mkpath(pd.file("BDE"));
        RecordingArchiveUi ui;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // migrationinfo comes out true only when both the old table files and that folder are
        // present.
        QCOMPARE(SettingsStore(a.database()).load().migrationinfo, expected);
    }

    void dropsetResetsOnlyTheSettings()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        {
            Archive a(ui);
            QVERIFY(a.open(pd.path()));
            SettingsStore st(a.database());
            Settings s = st.load();
            // Settings, a password included, are changed and a contact gets the group 'Nessuno'
            // before the marker is written.
            s.psw = "segreta";
            s.startab = "2";
            st.saveSettings(s);
            st.writeFutureDays(30);
            st.writeText("theme_name", "scuro");
            exec(a.database(), "INSERT INTO VLcon63 (ragsoc, gruppo) VALUES ('Anna', 'Nessuno')");
        }
        // An empty DROPSET file makes the next opening rebuild only the settings table.
        writeFile(pd.file("myarcs/DROPSET"), "");
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // Only the settings table is reported as created.
        QCOMPARE(a.creationReport(), QStringList{"-> Archivio OPZIONI <<creato ex-novo>>"});
        // The marker is consumed, so the following start keeps the settings.
        QVERIFY(!QFile::exists(pd.file("myarcs/DROPSET")));
        QCOMPARE(SettingsStore(a.database()).load(), Settings{});
        QCOMPARE(a.database().columns("VLset63"), schema::settingsColumns());
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLset63"), 1);
        // Other tables keep their rows, a group chosen by the user included.
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLcon63 WHERE gruppo = 'Nessuno'"), 1);
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLcat80"), 40);
    }

    void dropsetWithoutSettingsTableStays()
    {
        ProgramDir pd;
        // The marker is written before any archive exists.
        writeFile(pd.file("myarcs/DROPSET"), "");
        RecordingArchiveUi ui;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // With no archive yet, a full creation happens and the marker is left in place.
        QCOMPARE(a.creationReport(), allReportLines());
        QVERIFY(QFile::exists(pd.file("myarcs/DROPSET")));
    }

    void restoreIsSwappedIn()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        // The archive in use holds 'Vecchio', which must disappear from the live archive after the
        // swap.
        firstStartThen(pd, "INSERT INTO VLcon63 (ragsoc) VALUES ('Vecchio')");
        {
            // The restored archive once showed the notice.
            Archive b(ui);
            // openIn builds a separate archive in the folder 'other', using the program folder.
            b.openIn(pd.file("other"), pd.path());
            exec(b.database(), "INSERT INTO VLcon63 (ragsoc) VALUES ('Ripristinato')");
            SettingsStore(b.database()).writeBool("migrationinfo", true);
        }
        // A restore.abs in the work folder is what marks a restore as pending.
        QVERIFY(QFile::rename(pd.file("other/vkarc.abs"), pd.file("myarcs/restore.abs")));
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // noRestore is false only when a restore was actually swapped in.
        QVERIFY(!a.noRestore());
        QVERIFY(ui.warnings.isEmpty());
        QVERIFY(!QFile::exists(pd.file("myarcs/restore.abs")));
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLcon63 WHERE ragsoc = 'Ripristinato'"), 1);
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLcon63 WHERE ragsoc = 'Vecchio'"), 0);
        // The migrationinfo the restored file carried is reset to false.
        QVERIFY(!SettingsStore(a.database()).load().migrationinfo);

        // The replaced archive is kept aside exactly once, under a name carrying a six-part time
        // stamp.
        const QStringList aside = QDir(pd.workFolder()).entryList({"vkarc-*.abs"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QVERIFY(QRegularExpression("^vkarc-\\d{4}-\\d\\d-\\d\\d-\\d\\d-\\d\\d-\\d\\d\\.abs$")
                    .match(aside.first()).hasMatch());
        // The copy kept aside is opened directly to show it still holds the old contact.
        Database old(QStringLiteral("old"));
        old.setFilePath(pd.file("myarcs/" + aside.first()));
        QCOMPARE(count(old, "SELECT COUNT(*) FROM VLcon63 WHERE ragsoc = 'Vecchio'"), 1);
    }

    void restoreWithoutArchive()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        {
            Archive b(ui);
            b.openIn(pd.file("other"), pd.path());
        }
        // No first start made the work folder, and the rename needs it to exist.
        QDir().mkpath(pd.workFolder());
        QVERIFY(QFile::rename(pd.file("other/vkarc.abs"), pd.file("myarcs/restore.abs")));
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // With no vkarc.abs to replace, the restore becomes the archive: nothing is created and
        // nothing is kept aside.
        QVERIFY(a.creationReport().isEmpty());
        QVERIFY(QDir(pd.workFolder()).entryList({"vkarc-*.abs"}).isEmpty());
    }

    // Only an archive of this program is swapped in; anything else is kept
    // aside under a time-stamped name, the user is told why and the archive
    // in use stays.
    void refusedRestores_data()
    {
        QTest::addColumn<QString>("kind");
        // reason is a piece the warning must contain; it is empty for a damaged file, and
        // contains("") is always true.
        QTest::addColumn<QString>("reason");
        QTest::newRow("text file") << "text" << "non è un archivio leggibile";
        QTest::newRow("only VLset63") << "settings only" << "manca la tabella VLtod63";
        QTest::newRow("column missing") << "column" << "nella tabella VLarc66 manca la colonna note";
        QTest::newRow("trigger") << "trigger" << "contiene oggetti che Velmora Organizer non crea (trigger «svuota»)";
        QTest::newRow("damaged") << "damaged" << "";
    }
    void refusedRestores()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ProgramDir pd;
        RecordingArchiveUi ui;
        firstStartThen(pd, "INSERT INTO VLcon63 (ragsoc) VALUES ('Vecchio')");
        const QString restore = pd.file("myarcs/restore.abs");
        if (kind == "text") {
            writeFile(restore, "non sono un archivio");
        } else if (kind == "settings only" || kind == "column") {
            Database db(QStringLiteral("fake"));
            db.setFilePath(restore);
            for (const schema::TableDef &t : schema::tables())
                if (kind == "column" ? t.name != "VLarc66" : t.name == "VLset63")
                    exec(db, schema::createStatement(t));
            if (kind == "column")
                exec(db, "CREATE TABLE VLarc66 (codimp INTEGER PRIMARY KEY, id TEXT)");
        } else {
            // A sound archive is built at the restore path and then tampered with.
            makeArchiveAt(pd, restore, "Ripristinato");
            Database db(QStringLiteral("fake"));
            db.setFilePath(restore);
            if (kind == "trigger") {
                // The raw call adds a trigger, the kind of object the check refuses.
                test::execRaw(db, "CREATE TRIGGER svuota AFTER UPDATE ON VLarc66 BEGIN DELETE FROM VLcon63; END");
            } else {
                // Fill a few pages, then write garbage over the middle ones.
                for (int i = 0; i < 300; ++i)
                    exec(db, "INSERT INTO VLcon63 (ragsoc, note) VALUES ('x', :n)", "n", QString(200, 'n'));
            }
            // The connection closes before the raw write, so nothing it caches can rewrite the
            // damaged bytes.
            db.close();
            if (kind == "damaged") {
                QFile f(restore);
                QVERIFY(f.open(QIODevice::ReadWrite));
                const qint64 size = f.size();
                // A block of bytes is written over the middle of the file.
                f.seek(size / 2);
                f.write(QByteArray(8192, '\x5a'));
            }
        }
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // Exactly one warning is given, whatever the reason for the refusal.
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY(ui.warnings.first().startsWith("Non riesco ad importare il backup!"));
        QVERIFY2(ui.warnings.first().contains(reason), qPrintable(ui.warnings.first()));
        QVERIFY(a.noRestore());
        // The archive in use keeps its data.
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLcon63 WHERE ragsoc = 'Vecchio'"), 1);
        // The refused file leaves restore.abs, so it is not retried at the next start.
        QVERIFY(!QFile::exists(restore));
        const QStringList aside = filesLike(pd.workFolder(), "restore-*-rifiutato.abs");
        QCOMPARE(aside.size(), 1);
        // The warning names the file kept aside.
        QVERIFY(ui.warnings.first().contains(aside.first()));
        // Nothing was swapped, so no copy of the archive in use is kept aside.
        QVERIFY(filesLike(pd.workFolder(), "vkarc-*.abs").isEmpty());
    }

    // The command-line program never swaps an archive under a running
    // organizer: it says a restore is pending and works on the current one.
    void onlyTheOrganizerSwaps()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        firstStartThen(pd, "INSERT INTO VLcon63 (ragsoc) VALUES ('Vecchio')");
        makeArchiveAt(pd, pd.file("myarcs/restore.abs"), "Ripristinato");
        Archive a(ui);
        // The command-line program opens with swapping turned off.
        a.setSwapRestore(false);
        QVERIFY(a.open(pd.path()));
        QVERIFY(a.noRestore());
        // One information says that a restore is pending.
        QCOMPARE(ui.informations.size(), 1);
        QVERIFY(ui.informations.first().contains("in attesa un ripristino"));
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLcon63 WHERE ragsoc = 'Vecchio'"), 1);
        // The restore file stays for the next opening by the organizer.
        QVERIFY(QFile::exists(pd.file("myarcs/restore.abs")));
    }

    // Triggers and views nobody asked for go at the opening, once a copy of
    // the file is kept aside: a done toggle no longer empties the contacts.
    void foreignTriggersAndViewsAreRemoved()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        firstStartThen(pd, "INSERT INTO VLcon63 (ragsoc) VALUES ('Anna')");
        {
            // Opened on the same file after the first start has closed; the block closes it before
            // Archive opens the file.
            Database db(QStringLiteral("crafted"));
            db.setFilePath(pd.file("myarcs/vkarc.abs"));
            // A row in VLarc66 gives the later UPDATE something to fire the trigger on.
            exec(db, "INSERT INTO VLarc66 (id, flag) VALUES ('Riunione', 'O')");
            // The trigger name holds quotes, which checks that the warning shows the name
            // unquoted: the doubled quotes come back as single ones.
            test::execRaw(db, "CREATE TRIGGER \"svuota \"\"tutto\"\"\" AFTER UPDATE ON VLarc66 BEGIN DELETE FROM VLcon63; END");
            exec(db, "CREATE VIEW spia AS SELECT * FROM VLcon63");
        }
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY(ui.warnings.first().contains("trigger «svuota \"tutto\"»"));
        QVERIFY(ui.warnings.first().contains("vista «spia»"));
        // No trigger or view is left after the opening.
        QVERIFY(archivecheck::foreignObjects(a.database()).isEmpty());
        // Had the trigger survived, this update would empty VLcon63.
        exec(a.database(), "UPDATE VLarc66 SET flagfatto = 'Y'");
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLcon63"), 1);
        // The opening leaves trusted_schema off on the connection.
        QCOMPARE(count(a.database(), "PRAGMA trusted_schema"), 0);
        // The copy kept aside is the archive as it was.
        const QStringList aside = filesLike(pd.workFolder(), "vkarc-*-prima-della-pulizia.abs");
        QCOMPARE(aside.size(), 1);
        QVERIFY(ui.warnings.first().contains(aside.first()));
        Database old(QStringLiteral("old"));
        old.setFilePath(pd.file("myarcs/" + aside.first()));
        // The copy kept aside still holds both objects.
        QCOMPARE(archivecheck::foreignObjects(old).size(), 2);
        // The next start finds nothing to say.
        ui.warnings.clear();
        Archive again(ui);
        QVERIFY(again.open(pd.path()));
        // With the objects gone, the next opening gives no warning.
        QVERIFY(ui.warnings.isEmpty());
    }

    // A zero-length vkarc.abs is no new archive in disguise.
    void emptyArchiveIsKeptAside()
    {
        ProgramDir pd;
        // A zero-length file where the archive should be.
        writeFile(pd.file("myarcs/vkarc.abs"), "");
        RecordingArchiveUi ui;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        QCOMPARE(ui.warnings.size(), 1);
        QVERIFY(ui.warnings.first().contains("era vuoto"));
        const QStringList aside = filesLike(pd.workFolder(), "vkarc-*-vuoto.abs");
        QCOMPARE(aside.size(), 1);
        QVERIFY(ui.warnings.first().contains(aside.first()));
        // The copy kept aside is the empty file itself, still zero bytes.
        QCOMPARE(QFileInfo(pd.file("myarcs/" + aside.first())).size(), 0);
        // A new archive is then created in its place.
        QCOMPARE(a.creationReport(), allReportLines());
    }

    // A folder named DROPSET is no marker: the options (password included)
    // survive every start.
    void dropsetFolderIsNoMarker()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        // A password is set so a wrongful reset of the settings would show.
        firstStartThen(pd, "UPDATE VLset63 SET psw = 'segreta'");
        QVERIFY(QDir().mkpath(pd.file("myarcs/DROPSET")));
        // Two starts in a row, so the folder is shown to survive more than one opening.
        for (int start = 0; start < 2; ++start) {
            Archive a(ui);
            QVERIFY(a.open(pd.path()));
            QVERIFY(a.creationReport().isEmpty());
            QCOMPARE(SettingsStore(a.database()).load().psw, QString("segreta"));
        }
        // The folder is left untouched.
        QVERIFY(QFileInfo(pd.file("myarcs/DROPSET")).isDir());
    }

    // A relative Net.txt names a folder below the program folder, not below
    // the directory the program was started from.
    void relativeRedirectFromTheProgramFolder()
    {
        ProgramDir pd;
        QVERIFY(QDir().mkpath(pd.file("dati/lavoro")));
        // A relative path with a CR LF ending.
        writeFile(pd.file("myarcs/Net.txt"), "dati/lavoro\r\n");
        const QString before = QDir::currentPath();
        // A decoy folder of the same relative path below the current directory; resolving from
        // there would find it.
        QDir().mkpath(pd.file("altrove/dati/lavoro"));
        QDir::setCurrent(pd.file("altrove"));
        RecordingArchiveUi ui;
        Archive a(ui);
        const bool opened = a.open(pd.path());
        // The current directory is put back before any assertion, so a failing check cannot leave
        // it changed for later tests.
        QDir::setCurrent(before);
        QVERIFY(opened);
        QCOMPARE(a.workFolder(), pd.file("dati/lavoro"));
        // The archive is created below the program folder, and the decoy stays empty.
        QVERIFY(QFile::exists(pd.file("dati/lavoro/vkarc.abs")));
        QVERIFY(!QFile::exists(pd.file("altrove/dati/lavoro/vkarc.abs")));
    }

    // Seven daily copies are kept; the eighth day removes the oldest.
    void safetyCopies()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        exec(a.database(), "INSERT INTO VLcon63 (ragsoc) VALUES ('Anna')");
        // Copies go to a copie folder below the work folder.
        const QString folder = a.safetyCopyFolder();
        QCOMPARE(folder, pd.file("myarcs/copie"));
        const QDate first(2026, 3, 1);
        // Each day's write returns the path of that day's file in the copies folder.
        for (int d = 0; d < 7; ++d)
            QCOMPARE(safetycopy::write(a.database(), a.workFolder(), first.addDays(d)),
                     folder + "/" + safetycopy::fileName(first.addDays(d)));
        QCOMPARE(safetycopy::copies(a.workFolder()).size(), 7);
        // Once a day: the copy of a day is written once.
        QVERIFY(safetycopy::write(a.database(), a.workFolder(), first.addDays(6)).isEmpty());
        // The eighth day's copy goes past the limit of seven.
        safetycopy::write(a.database(), a.workFolder(), first.addDays(7));
        QStringList names;
        for (const QString &c : safetycopy::copies(a.workFolder()))
            names << QFileInfo(c).fileName();
        QCOMPARE(names.size(), 7);
        // The first day's copy has gone, so the list runs from the second day's file to the
        // eighth's.
        QCOMPARE(names.first(), QString("vkarc-2026-03-02.abs"));
        QCOMPARE(names.last(), QString("vkarc-2026-03-08.abs"));
        QCOMPARE(safetycopy::latest(a.workFolder()), folder + "/vkarc-2026-03-08.abs");
        // A copy is a sound archive of the program, fit for a restore.
        QCOMPARE(archivecheck::restoreProblem(safetycopy::latest(a.workFolder())), QString());
        Database copy(QStringLiteral("copy"));
        copy.setFilePath(safetycopy::latest(a.workFolder()));
        QCOMPARE(count(copy, "SELECT COUNT(*) FROM VLcon63 WHERE ragsoc = 'Anna'"), 1);
        // No temporary .part file is left behind.
        QVERIFY(QDir(folder).entryList({"*.part"}).isEmpty());
    }

    // Another program holding the file is never "no valid archive": the
    // error says the archive is in use, and the opening can simply be run
    // again once the file is free.
    void busyArchiveIsNotInvalid()
    {
        ProgramDir pd;
        firstStartThen(pd, "INSERT INTO VLcon63 (ragsoc) VALUES ('Anna')");
        // The global timeout is saved and shortened, so the opening gives up quickly on the locked
        // file.
        const int before = Database::busyTimeoutMs();
        Database::setBusyTimeoutMs(100);
        Database holder(QStringLiteral("holder"));
        holder.setFilePath(pd.file("myarcs/vkarc.abs"));
        // The holding connection keeps an exclusive transaction open on the archive.
        exec(holder, "BEGIN EXCLUSIVE");
        RecordingArchiveUi ui;
        Archive a(ui);
        bool busy = false;
        try {
            a.open(pd.path());
        } catch (const DbError &e) {
            // The error must be flagged as busy and worded as the archive being in use, not as an
            // invalid archive.
            busy = e.busy();
            QVERIFY2(!e.message().contains("non è un archivio valido"), qPrintable(e.message()));
            QVERIFY2(e.message().contains("in uso da un altro programma"), qPrintable(e.message()));
        }
        // busy stays false if open did not throw, which fails the test.
        QVERIFY(busy);
        // Committing releases the lock.
        exec(holder, "COMMIT");
        // The opening steps are run again on the same Archive, which must now succeed and find the
        // data.
        a.openArchive();
        a.buildSchema();
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLcon63"), 1);
        // The global timeout is put back for later tests.
        Database::setBusyTimeoutMs(before);
    }

    void missingSettingsRowIsPutBack()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        // The first start leaves the settings table with no row.
        firstStartThen(pd, "DELETE FROM VLset63");
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // The opening inserts one row with default values.
        QCOMPARE(count(a.database(), "SELECT COUNT(*) FROM VLset63"), 1);
        QCOMPARE(SettingsStore(a.database()).load(), Settings{});
        // The row put back can be written and read like any other.
        SettingsStore(a.database()).writeFutureDays(9);
        QCOMPARE(SettingsStore(a.database()).load().futuroDays, 9);
    }

    // Archives of earlier versions hold the UID index with an IN list; the
    // next opening writes it again with the same rule, which the engine
    // keeps without a temporary table for each row.
    void uidIndexOfEarlierArchivesRenewed()
    {
        ProgramDir pd;
        {
            RecordingArchiveUi ui;
            Archive a(ui);
            QVERIFY(a.open(pd.path()));
            // The index is rebuilt with an IN list, as an earlier version wrote it, and it already
            // guards one row.
            exec(a.database(), "DROP INDEX VLuid27_unico");
            exec(a.database(), "CREATE UNIQUE INDEX VLuid27_unico ON VLuid27 (sezione, uid) "
                               "WHERE tipo IN ('P', 'E', 'V')");
            exec(a.database(), "INSERT INTO VLuid27 (sezione, codice, uid, tipo) VALUES ('A', 1, 'u@x', 'E')");
            // User version 0 makes the next opening run the upgrade again.
            a.database().setUserVersion(0);
        }
        RecordingArchiveUi ui;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        Database &db = a.database();
        Query q(db);
        q.setSql("SELECT sql FROM sqlite_master WHERE name = 'VLuid27_unico'");
        q.open();
        // The index is stored again with OR terms in place of the IN list.
        QCOMPARE(q.text("sql"), QString("CREATE UNIQUE INDEX VLuid27_unico ON VLuid27 (sezione, uid) "
                                        "WHERE tipo = 'P' OR tipo = 'E' OR tipo = 'V'"));
        // The same rule: one own UID per section, occurrences aside.
        exec(db, "INSERT INTO VLuid27 (sezione, codice, uid, giorno, tipo) VALUES ('A', 2, 'u@x', '2026-07-01', 'G')");
        // Another section may use the same UID.
        exec(db, "INSERT INTO VLuid27 (sezione, codice, uid, tipo) VALUES ('C', 1, 'u@x', 'P')");
        // A V row in A collides with the E row there, so the insert throws.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 exec(db, "INSERT INTO VLuid27 (sezione, codice, uid, tipo) VALUES ('A', 3, 'u@x', 'V')"));
        // Only the rejected row is missing.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM VLuid27"), 3);
    }

    // Earlier versions kept a copy of the grid style in VLset63.gridstyle;
    // the upgrade drops the column and gives the copy to the theme in use
    // only when the theme's line 22 holds no style word (the theme's own
    // word always won at the first display).
    void gridStyleColumnGoesToTheTheme_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("themeName");
        QTest::addColumn<QString>("line22");   // "@none": no Fonts.txt, "@short": a file of ten lines
        QTest::addColumn<QString>("expected"); // line 22 afterwards, "@none": still no file
        QTest::newRow("the theme's word wins") << "indicatori" << "default" << "coloratissime" << "coloratissime";
        QTest::newRow("a theme without a word gets it") << "indicatori" << "Mio" << "boh" << "indicatori";
        QTest::newRow("a short Fonts.txt gets it") << "coloratissime" << "default" << "@short" << "coloratissime";
        QTest::newRow("no word stored") << "celeste" << "default" << "boh" << "boh";
        QTest::newRow("no Fonts.txt") << "indicatori" << "default" << "@none" << "@none";
        // A name that climbs out of themes/ leaves the file outside it untouched.
        QTest::newRow("a theme name leaving themes/") << "indicatori" << "../fuori" << "boh" << "boh";
    }
    void gridStyleColumnGoesToTheTheme()
    {
        QFETCH(QString, stored);
        QFETCH(QString, themeName);
        QFETCH(QString, line22);
        QFETCH(QString, expected);
        ProgramDir pd;
        // The first start adds the old gridstyle column, which the later opening must drop.
        firstStartThen(pd, "ALTER TABLE VLset63 ADD COLUMN gridstyle TEXT");
        {
            RecordingArchiveUi ui;
            Archive a(ui);
            QVERIFY(a.open(pd.path()));
            exec(a.database(), "UPDATE VLset63 SET gridstyle = :w", "w", stored);
            exec(a.database(), "UPDATE VLset63 SET theme_name = :t", "t", themeName);
            // User version 0 makes the next opening run the upgrade again.
            a.database().setUserVersion(0);
        }
        // cleanPath resolves '..', so for '../fuori' the file lies outside themes/.
        const QString fonts = QDir::cleanPath(pd.file("themes/" + themeName + "/Fonts.txt"));
        QStringList lines;
        // The short case writes ten lines; the others write thirty, with index 22 set to the row's
        // value.
        for (int i = 0; i < (line22 == "@short" ? 10 : 30); ++i)
            lines << QStringLiteral("riga %1").arg(i);
        if (line22 != "@short")
            lines[22] = line22;
        // For '@none', no Fonts.txt is written at all.
        if (line22 != "@none")
            writeFile(fonts, lines.join("\r\n").toLatin1() + "\r\n");

        RecordingArchiveUi ui;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        QVERIFY(!a.database().columns("VLset63").contains("gridstyle", Qt::CaseInsensitive));
        // After the upgrade the stored version matches the layout version.
        QCOMPARE(a.database().userVersion(), a.layoutVersion());
        if (expected == "@none") {
            QVERIFY(!QFileInfo::exists(fonts));
            return;
        }
        const QStringList after = themefolder::readLines(fonts);
        // For the short file, value(22) only exists if the upgrade extended the file.
        QCOMPARE(after.value(22), expected);
        // The first ten lines are never changed.
        QCOMPARE(after.mid(0, 10), lines.mid(0, 10));
    }

    void redirect_data()
    {
        // answer is queued for the question about a missing folder; netKept says whether Net.txt
        // is still there afterwards.
        QTest::addColumn<QString>("content");    // %1 = an existing folder
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("movesThere");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("netKept");
        QTest::newRow("existing folder") << "%1\r\n" << true << true << false << true;
        QTest::newRow("existing folder, LF, blanks") << "  %1  \nsecond line\n" << true << true << false << true;
        QTest::newRow("missing folder, keep looking") << "%1/nonesiste\r\n" << true << false << true << true;
        QTest::newRow("missing folder, give up") << "%1/nonesiste\r\n" << false << false << true << false;
        QTest::newRow("empty file") << "" << true << false << true << true;
        // The target plus 130 characters is too long, even though the folder exists.
        QTest::newRow("path too long") << "%1/" + QString(130, 'x') << false << false << true << false;
    }

    void redirect()
    {
        QFETCH(QString, content);
        QFETCH(bool, answer);
        QFETCH(bool, movesThere);
        QFETCH(bool, asks);
        QFETCH(bool, netKept);
        ProgramDir pd;
        const QString target = pd.file("altrove");
        QDir().mkpath(target);
        // The long folder is created, so only its length can cause the refusal.
        QDir().mkpath(target + "/" + QString(130, 'x'));
        writeFile(pd.file("myarcs/Net.txt"), QString(content).replace("%1", target).toUtf8());
        RecordingArchiveUi ui;
        // Exactly one answer is queued; any later question would get the default Yes.
        ui.answers << answer;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        // "Auto" and "Aggiorna tutto" are offered while Net.txt is there.
        QCOMPARE(a.redirected(), netKept);
        // The work folder is either the redirect target or the default one.
        QCOMPARE(a.workFolder(), movesThere ? target : pd.workFolder());
        // The archive is created wherever the opening ended up.
        QVERIFY(QFile::exists(a.workFolder() + "/vkarc.abs"));
        QCOMPARE(a.creationReport(), allReportLines());
        QCOMPARE(ui.questions.size(), asks ? 1 : 0);
        if (asks)
            QVERIFY(ui.questions.first().contains("(" + QDir::toNativeSeparators(pd.workFolder()) + ")"));
        QCOMPARE(QFile::exists(pd.file("myarcs/Net.txt")), netKept);
        // Giving up adds one information; keeping looking adds none.
        QCOMPARE(ui.informations.size(), asks && !answer ? 1 : 0);
    }

    void noRedirectFile()
    {
        ProgramDir pd;
        RecordingArchiveUi ui;
        Archive a(ui);
        QVERIFY(a.open(pd.path()));
        QVERIFY(!a.redirected());
    }

    void writeRedirectRespectsTheLimit()
    {
        ProgramDir pd;
        const QString ok = "/" + QString(125 - 1, 'a');       // 125 + CR LF = 127
        // An empty message means the path was written.
        QVERIFY(workfolder::writeRedirect(pd.workFolder(), ok).isEmpty());
        QCOMPARE(workfolder::readRedirect(pd.workFolder()), ok);
        const QString tooLong = "/" + QString(125, 'a');      // 126 + CR LF = 128
        const QString msg = workfolder::writeRedirect(pd.workFolder(), tooLong);
        QVERIFY(msg.startsWith("Il percorso che hai scelto è troppo lungo:\n" + tooLong));
        QVERIFY(msg.endsWith("Ritenta con uno più corto di almeno 1 caratteri."));
        // A refused write leaves the earlier redirect in place.
        QCOMPARE(workfolder::readRedirect(pd.workFolder()), ok);
        // removeRedirect deletes Net.txt and reports success.
        QVERIFY(workfolder::removeRedirect(pd.workFolder()));
        QVERIFY(!QFile::exists(pd.file("myarcs/Net.txt")));
    }

    void workFolderPathLimit()
    {
        // "/" + name + "/myarcs": 127 characters pass, 128 are refused.
        const QString p127 = "/" + QString(127 - 8, 'p');
        QString error;
        // The computed work folder is exactly 127 characters long.
        QCOMPARE(workfolder::compute(p127, &error).workFolder.size(), 127);
        QVERIFY(error.isEmpty());
        const QString p128 = "/" + QString(128 - 8, 'p');
        workfolder::compute(p128, &error);
        QVERIFY(error.startsWith("Il percorso dove stai cercando di eseguirmi è troppo lungo:\n" + p128 + "/\n\n"));
        QVERIFY(error.endsWith("Devi installarmi in un altro più corto di almeno 1 caratteri."));
        RecordingArchiveUi ui;
        Archive a(ui);
        // Open fails with the same message and creates nothing at the path.
        QVERIFY(!a.open(p128));
        QCOMPARE(a.error(), error);
        QVERIFY(!QFileInfo::exists(p128));
    }

    void notADatabaseIsLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text file") << QByteArray("questo non è un archivio\n");
        // The well-known SQLite header text, then filler bytes that make no valid database.
        QByteArray truncated("SQLite format 3");
        truncated.append('\0');
        truncated.append(QByteArray(40, '\x07'));
        QTest::newRow("truncated") << truncated;
    }

    void notADatabaseIsLeftAlone()
    {
        QFETCH(QByteArray, bytes);
        ProgramDir pd;
        writeFile(pd.file("myarcs/vkarc.abs"), bytes);
        RecordingArchiveUi ui;
        Archive a(ui);
        try {
            a.open(pd.path());
            // QFAIL is reached only if open did not throw.
            QFAIL("opening a file that is no database must fail");
        } catch (const DbError &e) {
            // The error names the file it could not read.
            QVERIFY2(e.message().contains(pd.file("myarcs/vkarc.abs")), qPrintable(e.message()));
            QVERIFY(e.message().contains("non è un archivio valido"));
        }
        QFile f(pd.file("myarcs/vkarc.abs"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file keeps its bytes, and no other file appears beside it.
        QCOMPARE(f.readAll(), bytes);
        QCOMPARE(QDir(pd.workFolder()).entryList(QDir::Files), QStringList{"vkarc.abs"});
    }

    void workFolderThatCannotBeCreated()
    {
        ProgramDir pd;
        // A plain file named 'file', so no folder can be made below it.
        writeFile(pd.file("file"), "x");
        RecordingArchiveUi ui;
        Archive a(ui);
        const QString folder = pd.file("file/myarcs");
        QVERIFY_THROWS_EXCEPTION(DbError, a.openIn(folder, pd.path()));
        // The failure gives exactly one warning, which names the folder in native separators.
        QCOMPARE(ui.warnings, QStringList{"Abbiamo un bel problema! Non riesco a creare la cartella \""
                                          + QDir::toNativeSeparators(folder) + "\""});
    }
};

// No widgets are used, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestArchive)
#include "tst_archive.moc"
