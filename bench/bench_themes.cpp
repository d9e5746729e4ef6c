// The first display of the main window with the base theme against no
// theme at all, in the same run. Each round builds a window on its own
// program folder and brings it forward (start-up steps, first appearance,
// theme). Three program folders:
//  - no theme: a file named "themes" blocks the theme folders, nothing is
//    written or read;
//  - base theme: the base and dark themes are on disk (every start but the
//    first): the theme is read and dresses the window;
//  - first start: the base and dark themes are written, then read.
// A fourth figure times LoadTheme("default") alone on a shown window.
//
//   LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen build/bench/bench_themes [rounds]

#include "MainWindowDriver.h"
#include "app/ui/MainWindow.h"
#include "appearance/ui/ThemePart.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

using namespace vk;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One first display on the program folder; milliseconds.
double firstDisplay(const QString &programFolder)
{
    programfolder::setOverride(programFolder);
    QElapsedTimer t;
    t.start();
    MainWindow w;
    test::comeForward(w);
    QApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int rounds = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    Messages::setResponder([](const Messages::Request &) { return Messages::Answer{true, {}}; });

    QTemporaryDir none, base;
    QFile blocker(QDir(none.path()).filePath(QStringLiteral("themes")));
    if (!blocker.open(QIODevice::WriteOnly))
        return 1;
    blocker.close();

    std::vector<double> noTheme, withBase, firstStart, loadOnly;
    firstDisplay(none.path()); // warm-up: fonts, icons, plugins
    firstDisplay(base.path()); // writes the base theme once
    for (int i = 0; i < rounds; ++i) {
        noTheme.push_back(firstDisplay(none.path()));
        withBase.push_back(firstDisplay(base.path()));
        QTemporaryDir fresh;
        firstStart.push_back(firstDisplay(fresh.path()));
    }
    {
        programfolder::setOverride(base.path());
        MainWindow w;
        test::comeForward(w);
        auto *themes = w.findChild<ThemePart *>();
        for (int i = 0; themes && i < rounds; ++i) {
            QElapsedTimer t;
            t.start();
            themes->loadTheme(QStringLiteral("default"));
            loadOnly.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    programfolder::setOverride(QString());

    out << "First display of the main window, median of " << rounds << " rounds (ms)\n";
    out << QStringLiteral("  no theme                     %1\n").arg(median(noTheme), 8, 'f', 1);
    out << QStringLiteral("  base theme on disk           %1\n").arg(median(withBase), 8, 'f', 1);
    out << QStringLiteral("  first start (themes written) %1\n").arg(median(firstStart), 8, 'f', 1);
    out << QStringLiteral("LoadTheme(\"default\") alone    %1\n").arg(median(loadOnly), 8, 'f', 1);
    return 0;
}
