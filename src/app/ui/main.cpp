#include <QApplication>
#include <QLabel>

// Temporary entry point: the main window of the shell replaces this.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora Organizer"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QLabel window(QStringLiteral("Velmora Organizer"));
    window.resize(670, 592);
    window.show();
    return app.exec();
}
