// Print preview benchmark: the one-shot list of 5 000 appointments (a third
// of them with a note of two to six lines) printed as the print menu does
// it: the report read with the list's statement, then every page drawn in
// the preview window (QPrintPreviewWidget, as "Anteprima" shows it), and
// the same report written as a PDF file.
//
//   LC_ALL=it_IT.UTF-8 QT_QPA_PLATFORM=offscreen build/bench/bench_printpreview [rows]

#include "AppointmentGenerator.h"
#include "platform/Regional.h"
#include "agenda/AgendaIndexes.h"
#include "printing/Report.h"
#include "printing/gui/ReportPainter.h"
#include "store/Schema.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextStream>

using namespace vk;

namespace {
double msOf(const std::function<void()> &fn)
{
    QElapsedTimer t;
    t.start();
    fn();
    return double(t.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    QTemporaryDir dir;
    Database db(QStringLiteral("BENCH"));
    db.setFilePath(bench::archivePath(argc, argv, dir));
    try {
        db.open();
        for (const char *table : {"VLarc66", "VLshot80"}) {
            Query create(db);
            create.setSql(schema::createStatement(schema::table(QString::fromLatin1(table))));
            create.exec();
        }
        // 70 % of the generated appointments are one-shot ones.
        bench::generate(db, rows * 10 / 7 + 1);
        Query notes(db);
        notes.setSql(QStringLiteral("UPDATE VLarc66 SET note = 'Nota dell''impegno ' || codimp || char(10) || "
                                    "substr('prima riga' || char(10) || 'seconda riga, un poco più lunga delle altre'"
                                    " || char(10) || 'terza' || char(10) || 'quarta' || char(10) || 'quinta', 1,"
                                    " 12 + (codimp % 5) * 14) WHERE codimp % 3 = 0"));
        notes.exec();
        AgendaIndexes::ensure(db);

        SectionFilter f = SectionFilter::startFor(Kind::OneShot);
        Report report;
        const QDateTime now(bench::Today, QTime(9, 0));
        const double readMs = msOf([&] {
            report = reports::appointments(db, Kind::OneShot, f, QString(), now, Regional::system());
        });
        const ReportPainter painter(report);

        QPrinter printer(QPrinter::HighResolution);
        painter.preparePage(printer);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter *p) { painter.paint(*p); });
        preview.resize(1000, 700);
        const double previewMs = msOf([&] {
            preview.show();
            preview.updatePreview();
        });

        QString error;
        const double pdfMs = msOf([&] {
            if (!painter.writePdf(dir.filePath(QStringLiteral("bench.pdf")), &error))
                throw DbError(error);
        });

        out << report.count() << " rows, " << preview.pageCount() << " pages\n"
            << "report read:  " << QString::number(readMs, 'f', 0) << " ms\n"
            << "preview:      " << QString::number(previewMs, 'f', 0) << " ms (every page drawn)\n"
            << "PDF written:  " << QString::number(pdfMs, 'f', 0) << " ms\n";
        return 0;
    } catch (const DbError &e) {
        QTextStream(stderr) << "bench_printpreview: " << e.message() << "\n";
        return 2;
    }
}
