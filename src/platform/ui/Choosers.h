#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vk {

// The system's choosers (colour, file to open, file to save, folder). Like
// Messages, tests install a responder that answers instead of a real modal
// dialog and records what was asked.
class Choosers {
public:
    enum class Kind { Colour, OpenFile, SaveFile, Folder };

    struct Request {
        Kind kind;
        QString title;
        QString folder;     // starting folder (files, folders)
        QString filter;     // "Lista di colori (*.clr)"
        QString fileName;   // proposed file name (save)
        QColor colour;      // starting colour
        QString objectName; // the dialog's object name, when it has one
    };
    // The answer: an empty text (or invalid colour) means cancelled.
    struct Answer {
        QString path;
        QColor colour;
    };
    using Responder = std::function<Answer(const Request &)>;

    static std::optional<QColor> colour(const QColor &initial, QWidget *parent = nullptr);
    // Empty when cancelled.
    static QString openFile(const QString &title, const QString &folder, const QString &filter, QWidget *parent = nullptr);
    // The save dialog does not ask about overwriting; the caller asks.
    static QString saveFile(const QString &title, const QString &folder, const QString &filter,
                            const QString &defaultSuffix, QWidget *parent = nullptr);
    // The same with a proposed file name; the default suffix is added only
    // while the first filter is chosen ("Tutti i file" takes the name as
    // typed). objectName names the dialog.
    static QString saveFileNamed(const QString &title, const QString &folder, const QString &fileName,
                                 const QString &filter, const QString &defaultSuffix, QWidget *parent = nullptr,
                                 const QString &objectName = QString());
    static QString folder(const QString &title, const QString &start, QWidget *parent = nullptr);

    static void setResponder(Responder responder);

private:
    static std::optional<Answer> fromResponder(const Request &r);
};

} // namespace vk
