/*
 * Drives the output of one report. A popup menu offers preview, print and PDF. Each action builds
 * the Report from the source, colours its title from the app state, and hands it to a
 * ReportPainter. A Progress window, shown only when drawing takes a while, lets the user stop the
 * painting. The static s_previewRunning is true while a preview dialog is open.
 */
#include "printing/ui/ReportOutput.h"

#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PrintTarget.h"
#include "printing/gui/ReportPainter.h"
#include "shell/AppState.h"
#include "store/DbError.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>

namespace vk {

bool ReportOutput::s_previewRunning = false;

namespace {

// The progress window of a long drawing; Annulla stops it.
class Progress {
public:
    Progress(const QString &label, QWidget *parent) : m_dialog(label, QStringLiteral("Annulla"), 0, 0, parent)
    {
        m_dialog.setObjectName(QStringLiteral("ProgressStampa"));
        m_dialog.setWindowTitle(Messages::appCaption());
        m_dialog.setWindowModality(Qt::WindowModal);
        // The window appears only after 400 ms, so short drawings flash nothing. With no auto
        // reset or close, it stays until the Progress is destroyed.
        m_dialog.setMinimumDuration(400);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
    }
    bool step(int done, int total)
    {
        // Every row would cost more than the drawing; a few steps suffice.
        if (done != total && done % 50 != 0)
            return true;
        if (m_dialog.maximum() != total)
            m_dialog.setMaximum(total);
        m_dialog.setValue(done);
        // processEvents lets the Annulla click arrive, and a false return tells the painter to
        // stop.
        QCoreApplication::processEvents();
        return !m_dialog.wasCanceled();
    }
    ReportPainter::Progress callback()
    {
        return [this](int done, int total) { return step(done, total); };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

ReportOutput::ReportOutput(QWidget *parent, AppState &state, int sectionIndex, Source source)
    : QObject(parent), m_state(state), m_section(sectionIndex), m_source(std::move(source))
{
    m_menu = new QMenu(parent);
    m_menu->setObjectName(QStringLiteral("PopupMenu_STAMPA"));
    QAction *preview = m_menu->addAction(icons::get(QStringLiteral("preview")), QStringLiteral("Anteprima"));
    preview->setObjectName(QStringLiteral("Anteprima1"));
    QAction *print = m_menu->addAction(icons::get(QStringLiteral("print")), QStringLiteral("Stampa"));
    print->setObjectName(QStringLiteral("Stampa1"));
    QAction *pdf = m_menu->addAction(QStringLiteral("PDF"));
    pdf->setObjectName(QStringLiteral("PDF1"));
    pdf->setToolTip(QStringLiteral("Salva la stampa in un file PDF"));
    m_menu->addSeparator();
    // Annulla has no connection; choosing it only closes the menu.
    m_menu->addAction(QStringLiteral("Annulla"))->setObjectName(QStringLiteral("Annulla2"));
    // Queued: the menu has closed before a modal window opens.
    connect(preview, &QAction::triggered, this, &ReportOutput::preview, Qt::QueuedConnection);
    connect(print, &QAction::triggered, this, &ReportOutput::print, Qt::QueuedConnection);
    connect(pdf, &QAction::triggered, this, &ReportOutput::savePdf, Qt::QueuedConnection);
}

QWidget *ReportOutput::parentWidget() const { return m_menu->parentWidget(); }

void ReportOutput::popUnder(QAbstractButton *button) { popAt(button->mapToGlobal(QPoint(0, button->height()))); }

void ReportOutput::popAt(const QPoint &globalPos) { m_menu->popup(globalPos); }

bool ReportOutput::build(Report *report)
{
    if (!m_state.database())
        return false;
    try {
        *report = m_source();
    } catch (const DbError &e) {
        Messages::error(e.message(), parentWidget());
        return false;
    }
    // The title colours are set after the source runs, so they override whatever the source put
    // there.
    report->titleBackground = m_state.sectionColor(m_section).rgba();
    report->titleText = m_state.tabFontColor.rgba();
    return true;
}

bool ReportOutput::preview()
{
    Report report;
    if (!build(&report))
        return false;
    // Stays set for as long as the preview dialog is open, until exec returns.
    s_previewRunning = true;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.layout().title.trimmed());
    const ReportPainter painter(report);
    painter.preparePage(printer);
    QPrintPreviewDialog dialog(&printer, parentWidget());
    dialog.setObjectName(QStringLiteral("AnteprimaStampa"));
    dialog.setWindowTitle(QStringLiteral("Anteprima di stampa - ") + report.layout().title.trimmed());
    // The preview emits paintRequested whenever it has to redraw, and each time a fresh progress
    // window is made. painter and dialog are captured by reference and live until exec returns.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *p) {
        Progress progress(QStringLiteral("Preparazione dell'anteprima..."), &dialog);
        painter.paint(*p, progress.callback());
    });
    dialog.resize(1000, 720);
    dialog.exec();
    s_previewRunning = false;
    return true;
}

bool ReportOutput::print()
{
    if (!printerAvailable()) {
        // With no printer, answering yes goes on to the PDF path.
        if (Messages::question(noPrinterText(), parentWidget()))
            return savePdf();
        return false;
    }
    Report report;
    if (!build(&report))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.layout().title.trimmed());
    const ReportPainter painter(report);
    painter.preparePage(printer);
    QPrintDialog dialog(&printer, parentWidget());
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Progress progress(QStringLiteral("Stampa in corso..."), parentWidget());
    // A zero from paint aborts the printer job and returns false.
    if (painter.paint(printer, progress.callback()) == 0) {
        printer.abort();
        return false;
    }
    return true;
}

bool ReportOutput::savePdf()
{
    Report report;
    if (!build(&report))
        return false;
    // The report is built first so its title can suggest the file name; a database error therefore
    // shows before any file dialog.
    const QString path = askPdfPath(parentWidget(), report.layout().title.trimmed());
    if (path.isEmpty())
        return false;
    QString error;
    Progress progress(QStringLiteral("Scrittura del PDF..."), parentWidget());
    // The ReportPainter here is a temporary that lives only for this statement, while the progress
    // window stays until the function returns.
    const bool ok = ReportPainter(report).writePdf(path, &error, progress.callback());
    return pdfWritten(parentWidget(), path, ok, error);
}

} // namespace vk
