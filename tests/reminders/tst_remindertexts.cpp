/*
 * Checks the reminder text builders and the alarm sound choice without any window. The first group
 * parses typed times, builds clock captions, alarm lines, pop-up specs, notice lines, day
 * summaries and advance notices, and compares them with exact Italian strings and the length
 * limits they must keep. The last test builds a throw-away program folder and checks how
 * AlarmSoundChoice resolves a stored sound path into a file, a label, a colour and a hint, and
 * which folder the file dialog opens on.
 */
#include "reminders/AlarmSoundChoice.h"
#include "platform/Regional.h"
#include "reminders/ReminderTexts.h"
#include "agenda/TimeText.h"
#include "TestSupport.h"

#include <QtTest>

using namespace vk;
namespace rt = vk::remindertext;

namespace {
// Builds a reminder row with only the fields the text builders read; the done flag defaults to
// "N", and todaySummary leaves out rows whose flag is "Y".
ReminderRow row(const QString &start, const QString &end, const QString &id, const QString &done = "N")
{
    ReminderRow r;
    r.orario = start;
    r.orario2 = end;
    r.id = id;
    r.flag = "W";
    r.flagfatto = done;
    return r;
}
} // namespace

class TestReminderTexts : public QObject {
    Q_OBJECT
private slots:
    // An empty expected text means parse found no time. Hours run 0 to 23 and minutes 0 to 59, so
    // "24:00" and "12:60" are rejected. Either ':' or '.' separates the fields, a space before a
    // single hour digit is accepted, and a field half typed with spaces is rejected.
    void startTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // "" = no time
        QTest::newRow("colon") << "14:30" << "14:30";
        QTest::newRow("point") << "09.05" << "09:05";
        QTest::newRow("one hour digit") << " 9:05" << "09:05";
        QTest::newRow("blank colon") << "  :  " << "";
        QTest::newRow("blank point") << "  .  " << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("24:00") << "24:00" << "";
        QTest::newRow("minutes 60") << "12:60" << "";
        QTest::newRow("half typed") << "1 :3 " << "";
        QTest::newRow("letters") << "ab:cd" << "";
        QTest::newRow("midnight") << "00:00" << "00:00";
    }
    void startTimes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto t = timetext::parse(text);
        // An empty expected string stands for "no time", so a parse that fails has to map to the
        // same empty QString.
        QCOMPARE(t ? t->toString("HH:mm") : QString(), expected);
    }

    void clockText()
    {
        const QDateTime at(QDate(2026, 3, 6), QTime(14, 5, 9));
        // The third flag picks the 12-hour form with am/pm. With the last flag false, a fixed
        // caption replaces the date and time.
        QCOMPARE(rt::clockText(Regional::system(), at, false, true), QString("venerdì 6 marzo 2026 - 14:05:09"));
        QCOMPARE(rt::clockText(Regional::system(), at, true, true), QString("venerdì 6 marzo 2026 - 02:05:09 pm"));
        QCOMPARE(rt::clockText(Regional::system(), at, false, false), QString("Velmora Organizer"));
    }

    void alarmLines()
    {
        QCOMPARE(rt::alarmLine1(), QString(" Sbrigati! È ora di... "));
        QCOMPARE(rt::alarmLine2("Dentista"), QString(" Dentista!"));
        // With 44 characters the line is 46 long (a leading space, 44 characters and "!"), which
        // is exactly the limit and is kept whole.
        const QString exact44(44, 'a');          // " " + 44 + "!" = 46: kept
        QCOMPARE(rt::alarmLine2(exact44), " " + exact44 + "!");
        const QString fifty(50, 'b');
        const QString cut = rt::alarmLine2(fifty);
        // 50 characters give a 52-character line, so it is cut to its first 43 characters plus
        // "...", which makes 46.
        QCOMPARE(cut, (" " + fifty + "!").left(43) + "...");
        QCOMPARE(cut.size(), 46);
    }

    void alarmPopup()
    {
        const PopupSpec p = rt::alarmPopup("14:30", " Dentista!");
        QCOMPARE(p.title, QString("Sbrigati! Sono le 14:30, è ora di..."));
        // The given line is placed after the 14-space indent. Its own leading space makes 15
        // spaces before the description.
        QCOMPARE(p.text, QString("               Dentista!"));
        QCOMPARE(p.height, 96);
        QCOMPARE(p.displaySeconds, 10);
    }

    void noticeLines_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        // The 14-space indent starts every notice line.
        const QString in(14, ' ');
        QTest::newRow("no time") << "  :  " << "  :  " << "Posta" << in + "senza orario: Posta";
        QTest::newRow("start only") << "09:00" << "  :  " << "Posta" << in + "09:00 : Posta";
        QTest::newRow("both") << "09:00" << "10:30" << "Posta" << in + "09:00 - 10:30 : Posta";
        // With '.' as the separator, blank times are not read as "no time". Each blank shows as
        // "__.__", and the end time is always written.
        QTest::newRow("point blanks") << "  .  " << "  .  " << "Posta" << in + "__.__ - __.__ : Posta";
        QTest::newRow("point end blank") << "09.00" << "  .  " << "Posta" << in + "09.00 - __.__ : Posta";
        // 14 indent + 14 for "senza orario: " + 33 = 61, the longest line kept whole. One more
        // character cuts the line to 58 characters plus "...", which is again 61.
        const QString fits = QString(61 - 14 - 14, 'x');   // exactly 61
        QTest::newRow("61 kept") << "  :  " << "  :  " << fits << in + "senza orario: " + fits;
        const QString over = fits + "y";
        QTest::newRow("62 cut") << "  :  " << "  :  " << over << (in + "senza orario: " + over).left(58) + "...";
    }
    void noticeLines()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        const QString line = rt::noticeLine(row(start, end, id));
        QCOMPARE(line, expected);
        QVERIFY(line.size() <= 61);
    }

    void todaySummarySkipsDoneRows()
    {
        const QDate day(2026, 3, 6);
        ReminderRows rows{row("09:00", "  :  ", "Uno"), row("10:00", "  :  ", "Due", "Y"),
                          row("11:00", "12:00", "Tre")};
        PopupSpec p = rt::todaySummary(Regional::system(), rows, day);
        QCOMPARE(p.title, QString("Impegni (non svolti) di oggi: venerdì 6 marzo 2026"));
        // The height is 80 plus 16 for each line shown. The done row "Due" is skipped, so two of
        // the three rows count.
        QCOMPARE(p.height, 80 + 2 * 16);
        QCOMPARE(p.text, QString(14, ' ') + "09:00 : Uno\r" + QString(14, ' ') + "11:00 - 12:00 : Tre\r");
        QCOMPARE(p.displaySeconds, 10);
        rows.removeAt(1);
        p = rt::todaySummary(Regional::system(), rows, day);
        // Once no done row is in the list, the "(non svolti)" part drops out of the title.
        QCOMPARE(p.title, QString("Impegni di oggi: venerdì 6 marzo 2026"));
    }

    void advanceTexts()
    {
        const QDate day(2026, 3, 7);
        // A gap of one day reads "domani", other gaps read "tra N giorni". Both titles end with a
        // carriage return.
        QCOMPARE(rt::advanceTitle(Regional::system(), 1, day), QString("Ti anticipo che domani, ovvero sabato 7 marzo 2026\r"));
        QCOMPARE(rt::advanceTitle(Regional::system(), 3, day), QString("Ti anticipo che tra 3 giorni, ovvero sabato 7 marzo 2026\r"));
        const PopupSpec p = rt::advanceNotice(Regional::system(), 2, day, {row("  :  ", "  :  ", "Rata"), row("08:00", "  :  ", "Treno")});
        // Two rows give a height of 80 + 2 × 16. A display time of 0 leaves the notice open until
        // it is clicked.
        QCOMPARE(p.height, 80 + 32);
        QCOMPARE(p.displaySeconds, 0);
        QCOMPARE(p.text.count('\r'), 2);
        const PopupSpec hidden = rt::hiddenAdvanceNotice();
        QCOMPARE(hidden.title, QString("Si avvicinano degli impegni importanti!"));
        QCOMPARE(hidden.text, QString(14, ' ') + "Inserisci la password per scoprire a cosa mi riferisco.");
        const PopupSpec none = rt::nothingAhead(5);
        QCOMPARE(none.title, QString("Nessun impegno importante in vista per i prossimi 5 giorni."));
        QCOMPARE(none.text, QString());
        QCOMPARE(none.displaySeconds, 5);
        QCOMPARE(rt::advanceMarkerHint(5), QString("Hai degli impegni importanti nei prossimi 5 giorni"));
    }

    void advanceDaysRange()
    {
        // The advance window is held to 1–366 days, so zero and negative values become 1.
        QCOMPARE(rt::clampAdvanceDays(400), 366);
        QCOMPARE(rt::clampAdvanceDays(0), 1);
        QCOMPARE(rt::clampAdvanceDays(-3), 1);
        QCOMPARE(rt::clampAdvanceDays(5), 5);
    }

    void soundChoice()
    {
        test::ProgramDir dir;
        QDir(dir.path()).mkpath("alarms");
        const QString inAlarms = dir.file("alarms/gong.wav");
        // Opening for writing creates an empty file, and the temporary QFile closes it at once.
        // Only its existence matters here.
        QFile(inAlarms).open(QIODevice::WriteOnly);
        const QString own = dir.file("mio.wav");
        QFile(own).open(QIODevice::WriteOnly);

        AlarmSoundChoice file(own, dir.path());
        QCOMPARE(file.filePath(), own);
        QCOMPARE(file.labelText(), QString("mio.wav"));
        QVERIFY(!file.labelInRed());
        QCOMPARE(file.labelHint(), QString("Allarme in uso"));

        // The stored path is missing, but a file with the same name is in the program's alarms
        // folder, so the choice is moved there.
        AlarmSoundChoice moved("C:\\Suoni\\gong.wav", dir.path());
        QCOMPARE(moved.filePath(), inAlarms);
        QCOMPARE(moved.labelText(), QString("gong.wav"));
        QVERIFY(!moved.labelInRed());

        AlarmSoundChoice beep("mailbeep", dir.path());
        QVERIFY(beep.isMailBeep());
        QVERIFY(beep.usable());
        QCOMPARE(beep.labelText(), QString("mailbeep"));

        // A path that exists nowhere falls back to the mail beep, with the label in red and a hint
        // that names the lost path.
        AlarmSoundChoice lost("/nessuno/sparito.wav", dir.path());
        QVERIFY(lost.isMailBeep());
        QVERIFY(lost.labelInRed());
        QCOMPARE(lost.labelText(), QString("mailbeep"));
        QCOMPARE(lost.labelHint(), QString("Sostituto del file allarme non trovato: /nessuno/sparito.wav"));

        // The dialog opens in the chosen file's folder if that file exists, otherwise in the
        // program's alarms folder. If that folder is gone too, it opens in the third argument.
        QCOMPARE(AlarmSoundChoice::dialogFolder(own, dir.path(), "/desk"), QFileInfo(own).absolutePath());
        QCOMPARE(AlarmSoundChoice::dialogFolder("x.wav", dir.path(), "/desk"), dir.file("alarms"));
        QDir(dir.file("alarms")).removeRecursively();
        QCOMPARE(AlarmSoundChoice::dialogFolder("x.wav", dir.path(), "/desk"), QString("/desk"));
    }
};

QTEST_GUILESS_MAIN(TestReminderTexts)
#include "tst_remindertexts.moc"
