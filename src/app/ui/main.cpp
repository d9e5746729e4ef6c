#include "app/ui/MainWindow.h"
#include "platform/QtTranslation.h"
#include "platform/Regional.h"
#include "platform/gui/SingleInstance.h"
#include "store/DbError.h"

#include <QApplication>
#include <QIcon>

namespace {
// The last resort: every slot and model catches the engine's errors itself
// and shows them (shell/ui/ErrorBoundary.h); one that slipped past is a
// fault to mend, logged here so that the program goes on.
class OrganizerApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const vk::DbError &e) {
            qCritical("Errore non gestito (%s): %s", receiver ? receiver->metaObject()->className() : "-",
                      qUtf8Printable(e.message()));
        } catch (const std::exception &e) {
            qCritical("Errore non gestito (%s): %s", receiver ? receiver->metaObject()->className() : "-", e.what());
        }
        return false;
    }
};
} // namespace

int main(int argc, char **argv)
{
    OrganizerApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora Organizer"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.velmora.Organizer"));
    Q_INIT_RESOURCE(appicon);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app/velmora-organizer.svg")));
    vk::qttranslation::install(app);
    // Qt's own date and number widgets follow the default locale: under a
    // C or POSIX system locale they would speak English, so they take the
    // same Italian fallback as the rest of the program.
    QLocale::setDefault(vk::Regional::system().locale());
    QApplication::setQuitOnLastWindowClosed(false);

    const QStringList arguments = QApplication::arguments().mid(1);
    vk::SingleInstance guard;
    if (!guard.claim(arguments))
        return 0;

    vk::MainWindow window(arguments);
    if (window.terminateRequested())
        return 0;
    QObject::connect(&guard, &vk::SingleInstance::comeForwardRequested, &window, [&] {
        guard.clearPendingForward();
        window.comeForwardRequest();
    });
    QObject::connect(&window, &vk::MainWindow::terminated, &app, &QApplication::quit);
    if (guard.pendingForward() > 0) {
        guard.clearPendingForward();
        window.comeForwardRequest();
    }
    return app.exec();
}
