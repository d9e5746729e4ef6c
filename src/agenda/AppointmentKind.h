#pragma once

#include <QString>
#include <QVector>

namespace vk {

// The four kinds of appointment kept in VLarc66, told apart by the one-letter
// flag. Everything the sections and dialogs do differently per kind is in the
// description below; the shared code reads it instead of branching.
enum class Kind { OneShot, Yearly, Monthly, Weekly };

inline constexpr Kind AllKinds[] = {Kind::OneShot, Kind::Yearly, Kind::Monthly, Kind::Weekly};

// Where the date selection form starts when a dialog opens it.
enum class CalendarStart { Today, DialogDate, LastShown };

struct GridColumn {
    QString title;   // "Data"
    QString field;   // column of the list ("Datashot" is the formatted date)
    int width = 0;
    bool centred = false;
};

struct KindInfo {
    Kind kind;
    QChar flag;               // 'O', 'Y', 'M', 'W'
    QString sectionCaption;   // "Giornalieri"
    QString tabName;          // "TabSheetShot"
    QString queryName;        // "QueryShot"
    QString sideCounterName;  // "Label_Conteggio_Giornalieri"
    QString sideCounterPrefix; // "Giornalieri: "
    QString sectionHelp;      // help of the section's hint button

    // The list: ORDER BY <orderColumn> [DESC] <orderTail>.
    QString orderColumn;
    QString orderTail;
    bool descendingAtStart = false;
    bool hasAutoSearch = false;   // one-shot only: "Ricerca automatica"
    bool hasPeriodFilter = false; // one-shot
    bool hasMonthFilter = false;  // yearly
    bool hasWeekdayFilter = false; // weekly
    QString dateField;        // field shown in the date panel and first column
    QVector<GridColumn> columns;

    // Controls of the section, by the names the rest of the program uses.
    QString addButton, modButton, delButton, dupliButton, printButton, orderButton,
        clearButton, attachButton, calendarButton, hintButton, navigator, findEdit, findKindCombo, grid, memo,
        datePanel, countPanel, toolbar;
    QString addHint, modHint, delHint, dupliHint;

    // Dialogs.
    QString addTitle;         // "Nuovo impegno giornaliero"
    QString modTitle;         // "Modifica impegno giornaliero"
    QString addSentence;      // help: what the add dialog does
    QString modSentence;
    QString example;          // help: "Per esempio: ..."
    QString dateLabelName;    // "Label_datefull"
    QString dateCaption;      // "Data", "Giorno"
    QString calendarTitle;    // "Scegli la data"
    QChar calendarMode;       // 'G', 'A', 'M', 'S'
    CalendarStart addCalendarStart = CalendarStart::DialogDate;
    CalendarStart modCalendarStart = CalendarStart::DialogDate;
};

const KindInfo &kindInfo(Kind kind);
// The kind of a stored flag; false when the flag is none of the four.
bool kindOfFlag(const QString &flag, Kind *kind);
inline QString flagText(Kind kind) { return QString(kindInfo(kind).flag); }

} // namespace vk
