/*
 * Exercises SettingsStore on the one-row VLset63 table of a new archive that is opened before each
 * case. Every writer and the typed set() calls are checked by reading back with load() and
 * comparing with a Settings value kept up to date alongside. Raw column reads show the stored form
 * of each value. Other cases cover restoring a dropped column with its default, clamping the
 * future-days value, codes that match nothing, the sound codes, refusing unknown column names, and
 * the error text.
 */
#include "ArchiveTestUi.h"
#include "TestSupport.h"

#include "store/Archive.h"
#include "store/DbError.h"
#include "store/Query.h"
#include "store/Settings.h"

#include <QtTest>

using namespace vk;

// m_opened is built again in init() and released in cleanup(), so every slot starts from a new
// archive.
class TestSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<vk::test::OpenedArchive> m_opened;

    Database &db() { return m_opened->db(); }
    // Writes a value straight into a column of the settings row, bypassing SettingsStore, to plant
    // values that load() must cope with.
    void raw(const QString &column, const QString &value)
    {
        Query q(db());
        q.setSql(QStringLiteral("UPDATE VLset63 SET %1 = :v").arg(column));
        q.setText("v", value);
        q.exec();
    }

private slots:
    void init() { m_opened = std::make_unique<vk::test::OpenedArchive>(); }
    void cleanup() { m_opened.reset(); }

    void roundTripOfEveryWriter()
    {
        SettingsStore st(db());
        Settings s = st.load();
        // Quotes, a semicolon, an SQL comment, LIKE wildcards and an accented letter. The text
        // must come back unchanged both as psw and as a memo group.
        const QString tricky = QStringLiteral("a\"b'c; DROP TABLE VLset63; -- %_ è");
        s.autostart = true;
        s.minimized = true;
        // soundCode(false, true) is stored as "V", as the raw read at the end of this case
        // confirms.
        s.soundon = Settings::soundCode(false, true);
        s.wavesound = "/home/u/suoni/\"sveglia\".wav";
        s.breakline = false;
        s.formatbar = true;
        s.timecheck = false;
        s.dataShot = "dd/mm/yyyy";
        s.dataYear = "mm/dd";
        s.dataShotIndex = 2;
        s.dataYearIndex = 3;
        s.psw = tricky;
        s.blocco = false;
        s.showcale = false;
        s.startab = "7";
        // saveSettings(), saveSectionColours() and saveEditorSettings() each write their own
        // group. s keeps every change so that the final comparison covers all of them.
        st.saveSettings(s);

        s.colours[Settings::Shot] = "clRed";
        s.colours[Settings::User] = "$00112233";
        st.saveSectionColours(s);

        s.fontname = "DejaVu Sans Mono";
        s.fontcolor = "$00FF0000";
        s.fontsize = 12;
        s.charset = 238;
        s.backcolor = "clYellow";
        st.saveEditorSettings(s);

        // saveWindow() takes plain values, so the matching fields of s are set by hand.
        st.saveWindow(800, 600, "wsMaximized");
        s.winWidth = 800;
        s.winHeight = 600;
        s.winStato = "wsMaximized";

        st.writeBool("futuro_flag", true);
        s.futuroFlag = true;
        // 30 lies within the allowed range, so it is stored and returned as given.
        QCOMPARE(st.writeFutureDays(30), 30);
        s.futuroDays = 30;
        st.writeInt("scala_index", 5);
        s.scalaIndex = 5;
        st.writeBool("AMPM", true); // column names in any case
        s.ampm = true;
        st.writeText("theme_name", "Notte blu");
        s.themeName = "Notte blu";
        st.writeBool(Settings::tabColumn(Settings::TabWeek), false);
        s.tabVisible[Settings::TabWeek] = false;
        for (const char *c : {"centralino", "gridmode", "hidetips", "migrationinfo", "solalettura"})
            st.writeBool(c, true);
        s.centralino = s.gridmode = s.hidetips = s.migrationinfo = s.solalettura = true;
        // The letter chooses the memo group: 'C' is contacts, 'n' notes, 'L' lists. memGroup('c')
        // below shows that the letter's case does not matter.
        st.writeMemGroup('C', tricky);
        st.writeMemGroup('n', "Lavoro");
        st.writeMemGroup('L', "[ VUOTO ]");
        s.memGroupContact = tricky;
        s.memGroupNote = "Lavoro";
        s.memGroupList = "[ VUOTO ]";

        QCOMPARE(st.load(), s);
        QCOMPARE(st.load().memGroup('c'), tricky);
        Query q(db());
        q.setSql("SELECT * FROM VLset63");
        q.open();
        // All of these writes still leave exactly one settings row.
        QCOMPARE(q.rowCount(), 1);
        QCOMPARE(q.text("soundon"), QString("V"));
        QCOMPARE(q.text("autostart"), QString("Y"));
        // Switches of the first layout are stored as "Y"/"N" text.
        QCOMPARE(q.text("breakline"), QString("N"));
    }

    // The typed setters write each column in its own form: switches of the
    // first layout as "Y"/"N", the later ones as 1/0.
    void typedSettersKeepEachColumnsForm()
    {
        SettingsStore st(db());
        Settings s = st.load();
        st.set(&Settings::timecheck, false);
        st.set(&Settings::hidetips, true);
        st.set(&Settings::fontsize, 14);
        st.set(&Settings::themeName, QStringLiteral("Notte 'blu'"));
        // Eight flags, one per tab, in the order of tabVisible.
        st.setTabVisibility({true, false, true, true, true, true, false, true});
        s.timecheck = false;
        s.hidetips = true;
        s.fontsize = 14;
        s.themeName = "Notte 'blu'";
        s.tabVisible = {true, false, true, true, true, true, false, true};
        QCOMPARE(st.load(), s);
        Query q(db());
        q.setSql("SELECT timecheck, hidetips, fontsize, TabYearVisible FROM VLset63");
        q.open();
        QCOMPARE(q.text("timecheck"), QString("N"));
        QCOMPARE(q.value("hidetips").toInt(), 1);
        QCOMPARE(q.value("fontsize").toInt(), 14);
        // Later switches and numbers are stored as integers, while timecheck keeps its "N".
        QCOMPARE(q.value("TabYearVisible").toInt(), 0);
    }

    // A column of the settings table that the archive lacks comes back with
    // its default (how a setting added later reaches existing archives).
    void missingColumnIsAddedWithItsDefault()
    {
        SettingsStore st(db());
        Query drop(db());
        // Dropping the column reproduces an archive written before theme_name existed.
        drop.setSql("ALTER TABLE VLset63 DROP COLUMN theme_name");
        drop.exec();
        QVERIFY(!db().columns("VLset63").contains("theme_name"));
        st.addMissingColumns();
        QVERIFY(db().columns("VLset63").contains("theme_name"));
        Query q(db());
        q.setSql("SELECT theme_name FROM VLset63");
        q.open();
        // The restored column holds "default", and load() then equals a default Settings value.
        QCOMPARE(q.text("theme_name"), QString("default"));
        QCOMPARE(st.load(), Settings{});
    }

    void futureDaysAreClamped_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("stored");
        // Values are clamped to 1..366: -4 becomes 1 and 100000 becomes 366.
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -4 << 1;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("366") << 366 << 366;
        QTest::newRow("367") << 367 << 366;
        QTest::newRow("huge") << 100000 << 366;
    }

    void futureDaysAreClamped()
    {
        QFETCH(int, typed);
        QFETCH(int, stored);
        SettingsStore st(db());
        QCOMPARE(st.writeFutureDays(typed), stored);
        QCOMPARE(st.load().futuroDays, stored);
        // A value put there by another program reads within the range too.
        st.writeInt("futuro_days", typed);
        QCOMPARE(st.load().futuroDays, stored);
    }

    void codesThatDoNotMatch()
    {
        // Only the exact codes count: lower-case "y" and "si" read as false, "X" is no sound code,
        // empty text stays empty, and "abc" gives fontsize its default of 8.
        raw("blocco", "y");
        raw("showcale", "si");
        raw("soundon", "X");
        raw("DataShot", "");
        raw("fontsize", "abc");
        const Settings s = SettingsStore(db()).load();
        QVERIFY(!s.blocco);
        QVERIFY(!s.showcale);
        bool sound = true, visual = true;
        QVERIFY(!s.soundBoxes(sound, visual));
        QVERIFY(sound && visual); // left as they were
        QCOMPARE(s.dataShot, QString());
        QCOMPARE(s.fontsize, 8);
    }

    void soundCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("visual");
        QTest::newRow("Y") << "Y" << true << false;
        QTest::newRow("V") << "V" << false << true;
        QTest::newRow("2") << "2" << true << true;
        QTest::newRow("N") << "N" << false << false;
    }

    void soundCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, sound);
        QFETCH(bool, visual);
        Settings s;
        s.soundon = code;
        // Both outputs start opposite to the expected values, so the test sees that soundBoxes()
        // really sets them.
        bool a = !sound, b = !visual;
        QVERIFY(s.soundBoxes(a, b));
        QCOMPARE(a, sound);
        QCOMPARE(b, visual);
        // soundCode() must give back the very code that soundBoxes() decoded.
        QCOMPARE(Settings::soundCode(sound, visual), code);
    }

    void unknownColumnIsRefused()
    {
        SettingsStore st(db());
        // A name carrying SQL text, a column that does not exist and an unknown group letter all
        // throw DbError. The later load() shows that nothing was written.
        QVERIFY_THROWS_EXCEPTION(DbError, st.writeText("psw = 'x', autostart", "Y"));
        QVERIFY_THROWS_EXCEPTION(DbError, st.writeBool("nonesiste", true));
        QVERIFY_THROWS_EXCEPTION(DbError, st.writeMemGroup('X', "a"));
        QCOMPARE(st.load(), Settings{});
    }

    void errorText()
    {
        // The text names the exception type and then its message, in Italian.
        QCOMPARE(settingsErrorText(DbError("no such table: VLset63")),
                 QString("Errore di tipo: DbError, Messaggio: no such table: VLset63"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
