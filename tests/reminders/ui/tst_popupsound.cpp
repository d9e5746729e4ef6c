/*
 * Drives the pop-up stack and the alarm sound player as real widgets and sounds. SlidePopup shows
 * PopupSpec windows that slide into the bottom-right corner of the anchor's screen. The tests
 * check their size, how they stack into columns, how they close on a click or after their display
 * time, and how the others close up behind them. The last test plays each kind of stored sound
 * path and checks which file the player resolves it to, that no message box appears and that
 * nothing blocks.
 */
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "reminders/ui/AlarmSoundPlayer.h"
#include "reminders/ui/SlidePopup.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

using namespace vk;

namespace {
// Builds a pop-up spec with one indented line of text. Only the title, the height and the display
// time vary between tests.
PopupSpec spec(const QString &title, int height, int seconds = 0)
{
    PopupSpec p;
    p.title = title;
    p.text = QString(14, ' ') + "riga\r";
    p.height = height;
    p.displaySeconds = seconds;
    return p;
}

// A short, silent mono wave file.
void writeWave(const QString &path)
{
    // 800 sixteen-bit samples at 8000 Hz is a tenth of a second of silence.
    const quint32 samples = 800;
    QByteArray d;
    auto u32 = [&](quint32 v) { v = qToLittleEndian(v); d.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](quint16 v) { v = qToLittleEndian(v); d.append(reinterpret_cast<const char *>(&v), 2); };
    // The standard RIFF/WAVE layout: the RIFF size is 36 header bytes after it plus the data. The
    // fmt chunk declares PCM, one channel, 8000 Hz, 16000 bytes per second, 2-byte frames and 16
    // bits per sample.
    d.append("RIFF"); u32(36 + samples * 2); d.append("WAVE");
    d.append("fmt "); u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
    d.append("data"); u32(samples * 2); d.append(QByteArray(samples * 2, '\0'));
    QFile f(path);
    // QVERIFY only returns from this helper, so a failed open marks the test failed but lets the
    // caller go on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(d);
}
} // namespace

class TestPopupSound : public QObject {
    Q_OBJECT
private slots:
    void popupLookAndStacking()
    {
        QWidget anchor;
        anchor.show();
        SlidePopup popups(&anchor);
        QCOMPARE(popups.objectName(), QString("MSNPopUp_Anticipo"));
        // The window width is fixed at 480, and the height comes from the spec.
        popups.show(spec("Ti anticipo che tra 3 giorni", 112));
        popups.show(spec("Ti anticipo che domani", 96));
        QCOMPARE(popups.windows().size(), 2);
        auto *first = popups.windows().at(0);
        auto *second = popups.windows().at(1);
        QCOMPARE(first->width(), 480);
        QCOMPARE(first->height(), 112);
        QCOMPARE(second->height(), 96);
        QCOMPARE(SlidePopupWindow::gradientTop(), QColor(157, 157, 206));
        // Slid into the bottom right corner, the newer one above the older.
        const QRect area = anchor.screen()->availableGeometry();
        // QTRY is needed because the windows slide into place over time. The oldest one ends 8
        // pixels above the bottom of the available area.
        QTRY_COMPARE(first->geometry().bottom(), area.bottom() - 8);
        // A newer window stacks above the older one. Its bottom row is 9 rows above the older
        // one's top, which leaves an 8-pixel gap.
        QTRY_COMPARE(second->geometry().bottom(), first->geometry().top() - 9);
        QCOMPARE(first->geometry().right(), area.right() - 8);
        // A click acknowledges and closes that one; the other moves down.
        QSignalSpy clicked(&popups, &SlidePopup::clicked);
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(popups.windows().size(), 1);
        // After the clicked window closes, the one that is left slides down into the bottom slot.
        QTRY_COMPARE(second->geometry().bottom(), area.bottom() - 8);
        popups.closeAll();
        QVERIFY(popups.windows().isEmpty());
    }

    void displayTimeClosesAndZeroStays()
    {
        QWidget anchor;
        SlidePopup popups(&anchor);
        popups.show(spec("resta", 80, 0));
        popups.show(spec("se ne va", 80, 1));
        // A one-second display time closes that window on its own within the 3-second timeout. A
        // display time of 0 stays open.
        QTRY_COMPARE_WITH_TIMEOUT(popups.windows().size(), 1, 3000);
        QCOMPARE(popups.windows().first()->spec().title, QString("resta"));
    }

    void aFullColumnOpensAnother()
    {
        QWidget anchor;
        SlidePopup popups(&anchor);
        const QRect area = anchor.screen()->availableGeometry();
        // One more window than fits in a column of 300-pixel windows with 8-pixel gaps, plus one,
        // so the stack has to open a second column.
        const int count = area.height() / (300 + 8) + 2;
        for (int i = 0; i < count; ++i)
            popups.show(spec(QString::number(i), 300));
        const auto all = popups.windows();
        QCOMPARE(all.size(), count);
        QTest::qWait(600);   // the slide is over
        QSet<QPair<int, int>> places;
        for (auto *w : all) {
            QVERIFY(area.contains(w->geometry()));
            places.insert({w->x(), w->y()});
        }
        QCOMPARE(places.size(), count);
        // New columns open to the left of the first one.
        QVERIFY(all.last()->x() < all.first()->x());
    }

    // No audio device here: every path plays without a box and without hanging.
    void soundNeverStopsTheAlarm()
    {
        test::ProgramDir dir;
        test::MessageRecorder boxes;
        QDir(dir.path()).mkpath("alarms");
        writeWave(dir.file("alarms/gong.wav"));
        writeWave(dir.file("mio.wav"));
        AlarmSoundPlayer player;
        QElapsedTimer t;
        t.start();
        player.play(dir.file("mio.wav"));
        QCOMPARE(player.lastPlayed(), dir.file("mio.wav"));
        // The old path does not exist, but a file with the same name is in the alarms folder, so
        // that file is played.
        player.play("D:\\vecchi\\gong.wav");
        QCOMPARE(player.lastPlayed(), dir.file("alarms/gong.wav"));
        player.play("/sparito/nulla.wav");
        const QString desktop = AlarmSoundPlayer::desktopMailSound();
        // A missing file falls back to the desktop mail sound, or to a plain "beep" when the
        // desktop has none.
        QCOMPARE(player.lastPlayed(), desktop.isEmpty() ? QString("beep") : desktop);
        player.play("mailbeep");
        QTest::qWait(200);
        // The whole sequence must finish quickly and show no message box, even without an audio
        // device.
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(boxes.count(), 0);
    }
};

QTEST_MAIN(TestPopupSound)
#include "tst_popupsound.moc"
