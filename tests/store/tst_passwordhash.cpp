/*
 * Checks the password helpers. hash() makes a salted text that isHash() recognises and that
 * verify() accepts only for the same password, with composed and decomposed accents counted as
 * equal. length() counts characters as the user sees them, and stored texts of fixed keys keep
 * verifying. Malformed stored texts fail both isHash() and verify(). Two cases use whole archives:
 * a clear-text password written to the settings is hashed at the next opening and left as it is by
 * later ones, and upgradeStored() leaves an empty password empty.
 */
#include "ArchiveTestUi.h"
#include "TestSupport.h"

#include "app/OrganizerArchive.h"
#include "store/PasswordHash.h"
#include "store/Settings.h"

#include <QtTest>

using namespace vk;

// A few iterations keep the cases fast; the stored count is what verify uses.
constexpr int Quick = 50;

class TestPasswordHash : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs the password that was hashed with the text typed later, and says whether
    // verify() must accept it.
    void matchesOnlyTheExactPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("match");
        // Flags and emoji with a skin-tone modifier take several code points each, yet the whole
        // string counts as thirty characters in the length test.
        const QString thirty = QString::fromUtf8("🇮🇹àèìòù€ßçñøåæœ日本語ЖЩЯΩλ😀🔒👍🏽ab123");
        QTest::newRow("same") << "segreta" << "segreta" << true;
        QTest::newRow("other case") << "segreta" << "Segreta" << false;
        QTest::newRow("prefix") << "segreta" << "segret" << false;
        QTest::newRow("longer") << "segreta" << "segretaa" << false;
        // Blanks are part of the password and are not trimmed before hashing.
        QTest::newRow("trailing blank counts") << "segreta " << "segreta" << false;
        QTest::newRow("thirty of any script") << thirty << thirty << true;
        // An accent typed as a letter and a combining mark is the same text.
        QTest::newRow("composed and decomposed") << QString::fromUtf8("caff\u00e8") << QString::fromUtf8("caffe\u0300") << true;
    }
    void matchesOnlyTheExactPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, typed);
        QFETCH(bool, match);
        // Quick keeps hashing cheap. The iteration count is written into the stored text, so
        // verify() repeats exactly that many rounds.
        const QString stored = password::hash(password, Quick);
        QVERIFY(password::isHash(stored));
        // The password must never appear in clear inside its own hash.
        QVERIFY(!stored.contains(password));
        QCOMPARE(password::verify(typed, stored), match);
    }

    void thirtyCharactersAsTheUserSeesThem()
    {
        QCOMPARE(password::length(QString::fromUtf8("🇮🇹àèìòù€ßçñøåæœ日本語ЖЩЯΩλ😀🔒👍🏽ab123")), 30);
        // A letter followed by a combining mark counts as one character, although it is two QChar
        // units.
        QCOMPARE(password::length(QString::fromUtf8("e\u0301")), 1);
        QCOMPARE(password::length(QString()), 0);
    }

    void eachHashHasItsOwnSalt()
    {
        const QString a = password::hash("segreta", Quick);
        const QString b = password::hash("segreta", Quick);
        // The same password hashed twice gives different texts because each call draws a new salt,
        // yet both texts verify.
        QVERIFY(a != b);
        QVERIFY(password::verify("segreta", a) && password::verify("segreta", b));
        // The stored text opens with the scheme name and the round count, joined by '$'. With
        // Quick = 50 that prefix is "pbkdf2-sha256$50$".
        QVERIFY(a.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(Quick)));
    }

    // Hashes stored by earlier versions keep unlocking: known PBKDF2-HMAC-SHA256 keys.
    void storedHashesOfKnownKeysVerify_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("stored");
        // Fixed salt and key, both in base64: verify() must derive the same key from the round
        // count found in the text.
        QTest::newRow("4096 rounds") << "password" << "pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=";
        QTest::newRow("accented, decomposed as typed")
            << QString::fromUtf8("citta\u0300") << "pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$BLeqlZo9uhPHwI5BL7x0tWQMx+CpX/gtxCDYDtA5Vqs=";
    }
    void storedHashesOfKnownKeysVerify()
    {
        QFETCH(QString, password);
        QFETCH(QString, stored);
        QVERIFY(password::verify(password, stored));
        // One extra character must already fail.
        QVERIFY(!password::verify(password + "x", stored));
    }

    // What is not a well-formed hash never unlocks, whatever is typed.
    void malformedStoredTextsNeverMatch_data()
    {
        QTest::addColumn<QString>("stored");
        // A fresh hash splits into four fields: scheme, rounds, salt and key. Each row below
        // spoils exactly one of them or drops one.
        const QStringList parts = password::hash("x", Quick).split('$');
        QTest::newRow("empty") << "";
        QTest::newRow("clear text") << "x";
        QTest::newRow("other scheme") << QStringList{"md5", parts[1], parts[2], parts[3]}.join('$');
        QTest::newRow("zero iterations") << QStringList{parts[0], "0", parts[2], parts[3]}.join('$');
        QTest::newRow("short key") << QStringList{parts[0], parts[1], parts[2], "AAAA"}.join('$');
        QTest::newRow("bad base64") << QStringList{parts[0], parts[1], "%%%", parts[3]}.join('$');
        QTest::newRow("missing part") << QStringList{parts[0], parts[1], parts[2]}.join('$');
    }
    void malformedStoredTextsNeverMatch()
    {
        QFETCH(QString, stored);
        QVERIFY(!password::isHash(stored));
        QVERIFY(!password::verify("x", stored));
        // Typing the stored text itself must not unlock, so a malformed value is never taken as a
        // clear-text password.
        QVERIFY(!password::verify(stored, stored));
    }

    // A password an older version kept in clear is hashed at the first
    // opening by either program; a hash is left alone.
    void clearTextUpgradedAtFirstOpening()
    {
        test::ProgramDir pd;
        test::RecordingArchiveUi ui;
        {
            // The first opening stores the password in clear through writeText(), which does no
            // hashing, as an older version would have left it.
            auto a = organizer::makeArchive(ui);
            QVERIFY(a->open(pd.path()));
            SettingsStore(a->database()).writeText("psw", "Vecchia Segreta");
        }
        QString first;
        {
            auto a = organizer::makeArchive(ui);
            QVERIFY(a->open(pd.path()));
            // The second opening must already have replaced the clear text with a hash of it.
            first = SettingsStore(a->database()).load().psw;
            QVERIFY(password::isHash(first));
            QVERIFY(password::verify("Vecchia Segreta", first));
        }
        auto a = organizer::makeArchive(ui);
        QVERIFY(a->open(pd.path()));
        // A third opening finds a hash and must not hash it again.
        QCOMPARE(SettingsStore(a->database()).load().psw, first);
        // Nothing in the command line's status names the password.
        const test::CliResult r = test::runCli({"--json", "status"}, pd.path());
        QCOMPARE(r.exitCode, 0);
        // section('$', 3) is the key field. Neither the old password nor the key may appear in the
        // JSON status output.
        QVERIFY(!r.out.contains("Vecchia") && !r.out.contains(first.section('$', 3)));
    }

    void emptyPasswordStaysEmpty()
    {
        test::OpenedArchive oa;
        SettingsStore store(oa.db());
        // With no password stored there is nothing to upgrade, and no hash of empty text is
        // written.
        QVERIFY(!password::upgradeStored(store));
        QVERIFY(store.load().psw.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
