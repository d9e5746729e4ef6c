// How long a key on the lock screen holds the window: thirty keys of a wrong
// password typed into Edit_PSW while the password is stored with the
// program's own hash cost, against thirty keys into a plain line edit, in
// the same run; then how long after the key that completes the password the
// lock goes.
//
//   LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen build-release/bench/bench_lockscreen

#include "MainWindowDriver.h"
#include "app/ui/MainWindow.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TrayIcon.h"
#include "store/Database.h"
#include "store/PasswordHash.h"
#include "store/Settings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

using namespace vk;

namespace {
// Milliseconds the window is held by typing text, one key press per letter.
double typing(QLineEdit *field, const QString &text)
{
    QElapsedTimer t;
    t.start();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QApplication::processEvents();
    }
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    qputenv("VELMORA_PROGRAM_DIR", dir.path().toLocal8Bit());
    QApplication app(argc, argv);
    Messages::setResponder([](const Messages::Request &) { return Messages::Answer{true, {}}; });
    QTextStream out(stdout);

    const QString password = QStringLiteral("Segreta");
    const QString wrong = QStringLiteral("una password sbagliata di tren");
    MainWindow w;
    test::comeForward(w);
    QElapsedTimer hashing;
    hashing.start();
    const QString stored = password::hash(password);
    const double hashMs = double(hashing.nsecsElapsed()) / 1e6;
    SettingsStore(*w.state().database()).set(&Settings::psw, stored);
    w.reloadSettings();
    w.setActiveSection(SecSetup);
    w.findChild<QToolButton *>(QStringLiteral("SpeedButton_VaiSpeciale"))->click();
    w.findChild<QToolButton *>(QStringLiteral("SpeedButton_PSW"))->click();
    auto *field = w.findChild<QLineEdit *>(QStringLiteral("Edit_PSW"));

    QLineEdit plain;
    const double baseline = typing(&plain, wrong);
    const double locked = typing(field, wrong);
    out << "one hash (" << password::DefaultIterations << " iterations): " << hashMs << " ms\n";
    out << wrong.size() << " keys, plain field: " << baseline << " ms; lock screen: " << locked << " ms ("
        << locked / wrong.size() << " ms a key, " << (baseline > 0 ? locked / baseline : 0) << " x)\n";

    field->clear();
    QTest::qWait(2 * int(hashMs) + 50);
    if (!w.state().flags.screenLocked) {
        out << "unlocked by a wrong password\n";
        return 1;
    }
    typing(field, password.chopped(1));
    QElapsedTimer unlock;
    unlock.start();
    typing(field, password.right(1));
    while (w.state().flags.screenLocked && unlock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    out << "lock gone " << double(unlock.nsecsElapsed()) / 1e6 << " ms after the last key\n";
    return w.state().flags.screenLocked ? 1 : 0;
}
