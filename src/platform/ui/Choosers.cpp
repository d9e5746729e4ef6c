/*
 * Shows the program's colour, open, save and folder dialogs, or, while a responder is installed,
 * passes each request to it and returns its answer without showing anything. The file dialogs
 * share an Italian type column, the open dialog accepts an existing file name that holds double
 * quotes, and the save dialogs keep their default suffix in step with the chosen filter.
 */
#include "platform/ui/Choosers.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace vk {

namespace {
// Empty until setResponder(); while empty, every chooser shows a real dialog.
Choosers::Responder &responder()
{
    static Choosers::Responder r;
    return r;
}

// The "Tipo" column of the file choosers in Italian: Qt's own translation
// leaves these words in English.
class ItalianTypes : public QFileIconProvider {
public:
    // Roots are tested before folders since a root is a folder too; other files read as "File"
    // with the upper-case suffix, so "report.pdf" gives "File PDF".
    QString type(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return QStringLiteral("Unità");
        if (info.isDir())
            return QStringLiteral("Cartella");
        if (info.isSymLink())
            return QStringLiteral("Collegamento");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : QStringLiteral("File %1").arg(suffix.toUpper());
    }
};

// Every file chooser of the program is one of these.
void prepare(QFileDialog &d)
{
    // Static, so the provider outlives every dialog that points at it; the dialog does not own it.
    static ItalianTypes types;
    d.setIconProvider(&types);
}

// The open chooser takes a typed name that holds double quotes when it
// names an existing file as typed (Qt's own chooser reads quotes as the
// marks around several names, and refuses such a file).
class OpenChooser : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QString typedFile;

    void accept() override
    {
        // Qt's own chooser names its name field fileNameEdit; without that field the text is empty
        // and the usual accept runs.
        const auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const QString typed = name ? name->text() : QString();
        if (typed.contains(QLatin1Char('"'))) {
            const QFileInfo fi(QDir(directory()).filePath(typed));
            if (fi.isFile()) {
                typedFile = fi.absoluteFilePath();
                // QDialog::accept() closes with Accepted without QFileDialog's own checks;
                // openFile() reads typedFile ahead of selectedFiles().
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }
};
} // namespace

void Choosers::setResponder(Responder r) { responder() = std::move(r); }

std::optional<Choosers::Answer> Choosers::fromResponder(const Request &r)
{
    if (!responder())
        return std::nullopt;
    return responder()(r);
}

std::optional<QColor> Choosers::colour(const QColor &initial, QWidget *parent)
{
    // Fields in order: kind, title, folder, filter, file name, starting colour, object name.
    Request r{Kind::Colour, {}, {}, {}, {}, initial, {}};
    if (auto a = fromResponder(r))
        return a->colour.isValid() ? std::optional<QColor>(a->colour) : std::nullopt;
    const QColor c = QColorDialog::getColor(initial, parent);
    return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
}

QString Choosers::openFile(const QString &title, const QString &folder, const QString &filter, QWidget *parent)
{
    if (auto a = fromResponder({Kind::OpenFile, title, folder, filter, {}, {}, {}}))
        return a->path;
    OpenChooser d(parent, title, folder, filter);
    prepare(d);
    d.setFileMode(QFileDialog::ExistingFile);
    if (d.exec() != QDialog::Accepted)
        return {};
    if (!d.typedFile.isEmpty())
        return d.typedFile;
    return d.selectedFiles().isEmpty() ? QString() : d.selectedFiles().constFirst();
}

QString Choosers::saveFile(const QString &title, const QString &folder, const QString &filter,
                           const QString &defaultSuffix, QWidget *parent)
{
    if (auto a = fromResponder({Kind::SaveFile, title, folder, filter, {}, {}, {}}))
        return a->path;
    QFileDialog d(parent, title, folder, filter);
    prepare(d);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(defaultSuffix);
    // A name typed without extension takes the one of the type chosen.
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d](const QString &f) {
        // The suffix is the text after the first "*." up to a bracket or blank: "Immagini (*.png
        // *.jpg)" gives "png"; a filter with no "*." leaves the suffix as it was.
        const qsizetype star = f.indexOf(QLatin1String("*."));
        if (star >= 0)
            d.setDefaultSuffix(f.mid(star + 2).section(QLatin1Char(')'), 0, 0).section(QLatin1Char(' '), 0, 0));
    });
    // Overwriting is left to the caller to confirm.
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

QString Choosers::saveFileNamed(const QString &title, const QString &folder, const QString &fileName,
                                const QString &filter, const QString &defaultSuffix, QWidget *parent,
                                const QString &objectName)
{
    if (auto a = fromResponder({Kind::SaveFile, title, folder, filter, fileName, {}, objectName}))
        return a->path;
    QFileDialog d(parent, title, folder, filter);
    prepare(d);
    d.setObjectName(objectName);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(defaultSuffix);
    d.setOption(QFileDialog::DontConfirmOverwrite, true);
    d.selectFile(fileName);
    const QString first = filter.section(QStringLiteral(";;"), 0, 0);
    // Any filter but the first clears the default suffix, so the name is kept as typed; choosing
    // the first again restores it.
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d, first, defaultSuffix](const QString &chosen) {
        d.setDefaultSuffix(chosen == first ? defaultSuffix : QString());
    });
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

QString Choosers::folder(const QString &title, const QString &start, QWidget *parent)
{
    if (auto a = fromResponder({Kind::Folder, title, start, {}, {}, {}, {}}))
        return a->path;
    QFileDialog d(parent, title, start);
    prepare(d);
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    return d.selectedFiles().constFirst();
}

} // namespace vk
