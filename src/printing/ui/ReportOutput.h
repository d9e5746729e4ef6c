#pragma once

#include "printing/Report.h"

#include <QObject>
#include <functional>

class QAbstractButton;
class QMenu;
class QPrinter;

namespace vk {

class AppState;

// Where a section's printed list goes: the preview window, a printer or a
// PDF file, through the print menu (PopupMenu_STAMPA: "Anteprima",
// "Stampa", "PDF", "Annulla") that the section's print button opens. The
// report is built when asked for, from the rows the list shows at that
// moment, and dressed with the section colour and the tabs' font colour.
// Engine errors are shown and nothing is printed.
class ReportOutput : public QObject {
    Q_OBJECT
public:
    // Builds the report of the list (may throw DbError).
    using Source = std::function<Report()>;

    ReportOutput(QWidget *parent, AppState &state, int sectionIndex, Source source);

    QMenu *menu() const { return m_menu; }
    // What the next print builds (the list asking now).
    void setSource(Source source) { m_source = std::move(source); }
    // Opens the print menu just under the lower-left corner of button.
    void popUnder(QAbstractButton *button);
    // Opens it at a point of the screen (where the user clicked).
    void popAt(const QPoint &globalPos);

    // The three ways out; false when nothing was produced (cancelled,
    // no printer, error shown).
    bool preview();
    bool print();
    bool savePdf();

    // A preview is being prepared or shown (PreviewRunning): the lists
    // may skip the side work of a change of current row meanwhile.
    static bool previewRunning() { return s_previewRunning; }

private:
    bool build(Report *report);
    QWidget *parentWidget() const;

    AppState &m_state;
    int m_section;
    Source m_source;
    QMenu *m_menu = nullptr;
    static bool s_previewRunning;
};

} // namespace vk
