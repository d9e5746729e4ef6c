/*
 * Builds the fixed per-kind description that the agenda sections and dialogs read: one KindInfo
 * each for one-shot, yearly, monthly and weekly appointments, holding control names, captions,
 * help texts, list ordering, grid columns and calendar behaviour. The four are made once, on the
 * first call of kindInfo, and kept in a static array indexed by the Kind value. kindOfFlag maps a
 * stored one-letter flag back to its Kind by searching those same four entries.
 */
#include "agenda/AppointmentKind.h"

namespace vk {

namespace {

// Every list ends its ORDER BY with the two times and the description, so rows on the same date or
// day keep a stable order; weekly puts its own dayofweek before this tail.
const QString kTail = QStringLiteral(",orario,orario2,id");

// Every grid has the same four columns after the kind's own first one: the two times, the
// description (field id) with the width the kind passes, and a notes column. Only the first column
// and the description width differ between kinds.
QVector<GridColumn> columnsWith(const GridColumn &first, int descriptionWidth)
{
    return {first,
            {QStringLiteral("Dalle"), QStringLiteral("orario"), 42, true},
            {QStringLiteral("Alle"), QStringLiteral("orario2"), 42, true},
            {QStringLiteral("Descrizione"), QStringLiteral("id"), descriptionWidth, false},
            {QStringLiteral("Note"), QStringLiteral("Presenza"), 42, true}};
}

// One-shot appointments: the only kind with an automatic search and a period filter, and the only
// one whose list opens in descending order.
KindInfo oneShot()
{
    KindInfo k;
    k.kind = Kind::OneShot;
    k.flag = QLatin1Char('O');
    k.sectionCaption = QStringLiteral("Giornalieri");
    k.tabName = QStringLiteral("TabSheetShot");
    k.queryName = QStringLiteral("QueryShot");
    k.sideCounterName = QStringLiteral("Label_Conteggio_Giornalieri");
    k.sideCounterPrefix = QStringLiteral("Giornalieri: ");
    k.sectionHelp = QStringLiteral("In questa sezione puoi tenere traccia degli appuntamenti occasionali.\n"
                                   "Esempi: incontri galanti, caffè con gli amici, feste e spettacoli vari.");
    k.orderColumn = QStringLiteral("datefull");
    k.orderTail = kTail;
    // Makes the list start as ORDER BY datefull DESC ,orario,orario2,id; the other kinds leave
    // this false and start ascending.
    k.descendingAtStart = true;
    k.hasAutoSearch = true;
    k.hasPeriodFilter = true;
    // The date panel and first grid column show Datashot, the formatted date, while the ordering
    // uses datefull.
    k.dateField = QStringLiteral("Datashot");
    k.columns = columnsWith({QStringLiteral("Data"), QStringLiteral("Datashot"), 150, false}, 203);
    // Control names are kept exactly as the rest of the program uses them, irregular case
    // included, so they cannot be tidied here alone.
    k.addButton = QStringLiteral("SpeedButtonadShot");
    k.modButton = QStringLiteral("SpeedButtonModShot");
    k.delButton = QStringLiteral("SpeedButtonDelShot");
    k.dupliButton = QStringLiteral("SpeedButtonDateDupli");
    k.printButton = QStringLiteral("SpeedButtonDupliShot");
    k.orderButton = QStringLiteral("SpeedButtonOrderShot");
    k.clearButton = QStringLiteral("SpeedButtonClearShot");
    k.attachButton = QStringLiteral("SpeedButtonAllegatoShot");
    k.calendarButton = QStringLiteral("SpeedButtonCalendariShot");
    k.hintButton = QStringLiteral("SpeedButtonHintShot");
    k.navigator = QStringLiteral("DBNavigator3");
    k.findEdit = QStringLiteral("Edit_Find_Shot");
    k.findKindCombo = QStringLiteral("ComboBox_KindFindShot");
    k.grid = QStringLiteral("DBGrid_Shot");
    k.memo = QStringLiteral("DBMemoShot");
    k.datePanel = QStringLiteral("Panel_Data_Shot");
    k.countPanel = QStringLiteral("Panel_Count_Shot");
    k.toolbar = QStringLiteral("Panel_Shot");
    // Hints go on the section's buttons; the titles and sentences that follow go on the add and
    // modify dialogs.
    k.addHint = QStringLiteral("Inserisci un nuovo impegno giornaliero");
    k.modHint = QStringLiteral("Modifica impegno giornaliero");
    k.delHint = QStringLiteral("Elimina impegno giornaliero");
    k.dupliHint = QStringLiteral("Duplica impegno giornaliero");
    k.addTitle = QStringLiteral("Nuovo impegno giornaliero");
    k.modTitle = QStringLiteral("Modifica impegno giornaliero");
    k.addSentence = QStringLiteral("Questo modulo permette di inserire appuntamenti occasionali.");
    k.modSentence = QStringLiteral("Questo modulo permette di modificare gli appuntamenti occasionali.");
    k.example = QStringLiteral("Per esempio: incontri galanti, caffè con gli amici, feste e spettacoli vari.");
    k.dateLabelName = QStringLiteral("Label_datefull");
    k.dateCaption = QStringLiteral("Data");
    k.calendarTitle = QStringLiteral("Scegli la data");
    // Each kind passes its own mode letter to the date selection form; the four letters differ.
    k.calendarMode = QLatin1Char('G');
    // A new one-shot appointment opens the calendar on today, a modified one on the date already
    // in the dialog.
    k.addCalendarStart = CalendarStart::Today;
    k.modCalendarStart = CalendarStart::DialogDate;
    return k;
}

// Yearly recurrences: ordered by data ascending, with a month filter and no period filter or
// automatic search.
KindInfo yearly()
{
    KindInfo k;
    k.kind = Kind::Yearly;
    k.flag = QLatin1Char('Y');
    k.sectionCaption = QStringLiteral("Annuali");
    k.tabName = QStringLiteral("TabSheetYEAR");
    k.queryName = QStringLiteral("QueryYear");
    k.sideCounterName = QStringLiteral("Label_Conteggio_Annuali");
    k.sideCounterPrefix = QStringLiteral("Annuali: ");
    k.sectionHelp = QStringLiteral("In questa sezione puoi tenere traccia delle ricorrenze annuali.\n"
                                   "Esempi: compleanni, onomastici, anniversari, giorni di ferie.");
    // Orders by data while the panel and first column show Datayear.
    k.orderColumn = QStringLiteral("data");
    k.orderTail = kTail;
    k.hasMonthFilter = true;
    k.dateField = QStringLiteral("Datayear");
    k.columns = columnsWith({QStringLiteral("Data"), QStringLiteral("Datayear"), 126, false}, 277);
    k.addButton = QStringLiteral("SpeedButtonAddYear");
    k.modButton = QStringLiteral("SpeedButtonModYear");
    k.delButton = QStringLiteral("SpeedButtonDelyear");
    k.dupliButton = QStringLiteral("SpeedButtonPrintyear");
    k.printButton = QStringLiteral("SpeedButtonDupliYear");
    k.orderButton = QStringLiteral("SpeedButtonOrderYear");
    k.clearButton = QStringLiteral("SpeedButtonClearYear");
    k.attachButton = QStringLiteral("SpeedButtonAllegatoYear");
    k.calendarButton = QStringLiteral("SpeedButtonCalendariYear");
    k.hintButton = QStringLiteral("SpeedButtonHintAnno");
    k.navigator = QStringLiteral("DBNavigator2");
    k.findEdit = QStringLiteral("Edit_Find_Anno");
    k.findKindCombo = QStringLiteral("ComboBox_KindFindYear");
    k.grid = QStringLiteral("DBGrid_Year");
    k.memo = QStringLiteral("DBMemoYear");
    k.datePanel = QStringLiteral("Panel_Data_Year");
    k.countPanel = QStringLiteral("Panel_Count_Year");
    k.toolbar = QStringLiteral("Panel_year");
    k.addHint = QStringLiteral("Inserisci un nuovo impegno annuale");
    k.modHint = QStringLiteral("Modifica impegno annuale");
    k.delHint = QStringLiteral("Elimina impegno annuale");
    k.dupliHint = QStringLiteral("Duplica impegno annuale");
    k.addTitle = QStringLiteral("Nuovo impegno annuale");
    k.modTitle = QStringLiteral("Modifica impegno annuale");
    k.addSentence = QStringLiteral("Questo modulo permette di inserire ricorrenze annuali.");
    k.modSentence = QStringLiteral("Questo modulo permette di modificare le ricorrenze annuali.");
    k.example = QStringLiteral("Per esempio: compleanni, onomastici, anniversari, giorni di ferie.");
    k.dateLabelName = QStringLiteral("Label_date");
    k.dateCaption = QStringLiteral("Data");
    k.calendarTitle = QStringLiteral("Scegli il giorno e il mese");
    // No calendar start is set here, so both the add and the modify dialog keep the default
    // DialogDate.
    k.calendarMode = QLatin1Char('A');
    return k;
}

// Monthly deadlines: the first column is the day of the month, centred and only 50 wide, and no
// filter flag is set.
KindInfo monthly()
{
    KindInfo k;
    k.kind = Kind::Monthly;
    k.flag = QLatin1Char('M');
    k.sectionCaption = QStringLiteral("Mensili");
    k.tabName = QStringLiteral("TabSheetMonth");
    k.queryName = QStringLiteral("QueryMonth");
    k.sideCounterName = QStringLiteral("Label_Conteggio_Mensili");
    k.sideCounterPrefix = QStringLiteral("Mensili: ");
    k.sectionHelp = QStringLiteral("In questa sezione puoi tenere conto delle scadenze mensili.\n"
                                   "Esempi: bollette e affitti da pagare.");
    k.orderColumn = QStringLiteral("dayofmonth");
    k.orderTail = kTail;
    // dateField, orderColumn and the first grid field are all dayofmonth here, unlike one-shot and
    // yearly, which show one field and order by another.
    k.dateField = QStringLiteral("dayofmonth");
    k.columns = columnsWith({QStringLiteral("Giorno"), QStringLiteral("dayofmonth"), 50, true}, 353);
    k.addButton = QStringLiteral("SpeedButtonAggMese");
    k.modButton = QStringLiteral("SpeedButtonModMese");
    k.delButton = QStringLiteral("SpeedButtonDelMese");
    k.dupliButton = QStringLiteral("SpeedButtonPrintMese");
    k.printButton = QStringLiteral("SpeedButtonDupliMonth");
    k.orderButton = QStringLiteral("SpeedButtonOrderMonth");
    k.clearButton = QStringLiteral("SpeedButtonClearMonth");
    k.attachButton = QStringLiteral("SpeedButtonAllegatoMonth");
    k.calendarButton = QStringLiteral("SpeedButtonCalendariMonth");
    k.hintButton = QStringLiteral("SpeedButtonHelpMonth");
    k.navigator = QStringLiteral("DBNavigator4");
    k.findEdit = QStringLiteral("Edit_Find_Mese");
    k.findKindCombo = QStringLiteral("ComboBox_KindFindMonth");
    k.grid = QStringLiteral("DBGrid_Month");
    k.memo = QStringLiteral("DBMemoMonth");
    k.datePanel = QStringLiteral("Panel_Data_Month");
    k.countPanel = QStringLiteral("Panel_Count_Month");
    k.toolbar = QStringLiteral("Panel_Month");
    k.addHint = QStringLiteral("Inserisci un nuovo impegno mensile");
    k.modHint = QStringLiteral("Modifica impegno mensile");
    k.delHint = QStringLiteral("Elimina impegno mensile");
    k.dupliHint = QStringLiteral("Duplica impegno mensile");
    k.addTitle = QStringLiteral("Nuovo impegno mensile");
    k.modTitle = QStringLiteral("Modifica impegno mensile");
    k.addSentence = QStringLiteral("Questo modulo permette di inserire scadenze mensili.");
    k.modSentence = QStringLiteral("Questo modulo permette di modificare le scadenze mensili.");
    k.example = QStringLiteral("Per esempio: bollette e affitti da pagare.");
    k.dateLabelName = QStringLiteral("Label_DayMonth");
    // Monthly and weekly dialogs caption the date label "Giorno" rather than "Data".
    k.dateCaption = QStringLiteral("Giorno");
    k.calendarTitle = QStringLiteral("Scegli il giorno del mese");
    // Calendar starts stay at the default DialogDate for both dialogs, as for yearly.
    k.calendarMode = QLatin1Char('M');
    return k;
}

// Weekly appointments: ordered by dayindex, with a weekday filter as their only filter.
KindInfo weekly()
{
    KindInfo k;
    k.kind = Kind::Weekly;
    k.flag = QLatin1Char('W');
    k.sectionCaption = QStringLiteral("Settimanali");
    k.tabName = QStringLiteral("TabSheetWEEK");
    k.queryName = QStringLiteral("QueryWeek");
    k.sideCounterName = QStringLiteral("Label_Conteggio_Settimanali");
    k.sideCounterPrefix = QStringLiteral("Settimanali: ");
    k.sectionHelp = QStringLiteral("In questa sezione puoi organizzare i tuoi impegni settimanali.\n"
                                   "Esempi: lezioni, sport.");
    k.orderColumn = QStringLiteral("dayindex");
    // Gives ",dayofweek,orario,orario2,id", so appointments with the same dayindex are ordered by
    // their dayofweek text before the times.
    k.orderTail = QStringLiteral(",dayofweek") + kTail;
    k.hasWeekdayFilter = true;
    k.dateField = QStringLiteral("dayofweek");
    // The weekday column is left-aligned, unlike the centred monthly day number.
    k.columns = columnsWith({QStringLiteral("Giorno"), QStringLiteral("dayofweek"), 113, false}, 290);
    k.addButton = QStringLiteral("SpeedButtonAggWeek");
    k.modButton = QStringLiteral("SpeedButtonModWeek");
    k.delButton = QStringLiteral("SpeedButtonDelWeek");
    k.dupliButton = QStringLiteral("SpeedButtonPrintWeek");
    k.printButton = QStringLiteral("SpeedButtonDupliWeek");
    k.orderButton = QStringLiteral("SpeedButtonorderWeek");
    k.clearButton = QStringLiteral("SpeedButtonClearWeek");
    k.attachButton = QStringLiteral("SpeedButtonAllegatoWeek");
    k.calendarButton = QStringLiteral("SpeedButtonCalendariWeek");
    k.hintButton = QStringLiteral("SpeedButtonHelpWeek");
    k.navigator = QStringLiteral("DBNavigator1");
    k.findEdit = QStringLiteral("Edit_Find_Week");
    k.findKindCombo = QStringLiteral("ComboBox_KindFindWeek");
    k.grid = QStringLiteral("DBGrid_Week");
    k.memo = QStringLiteral("DBMemoWeek");
    k.datePanel = QStringLiteral("Panel_Data_Week");
    k.countPanel = QStringLiteral("Panel_Count_Week");
    k.toolbar = QStringLiteral("Panel_week");
    k.addHint = QStringLiteral("Inserisci un nuovo impegno settimanale");
    k.modHint = QStringLiteral("Modifica impegno settimanale");
    k.delHint = QStringLiteral("Elimina impegno settimanale");
    k.dupliHint = QStringLiteral("Duplica impegno settimanale");
    k.addTitle = QStringLiteral("Nuovo impegno settimanale");
    k.modTitle = QStringLiteral("Modifica impegno settimanale");
    k.addSentence = QStringLiteral("Questo modulo permette di inserire impegni settimanali.");
    k.modSentence = QStringLiteral("Questo modulo permette di modificare gl'impegni settimanali.");
    k.example = QStringLiteral("Per esempio: lezioni, sport.");
    k.dateLabelName = QStringLiteral("Label_dayweek");
    k.dateCaption = QStringLiteral("Giorno");
    k.calendarTitle = QStringLiteral("Scegli il giorno della settimana");
    k.calendarMode = QLatin1Char('S');
    k.addCalendarStart = CalendarStart::Today;
    // Modifying reopens the calendar where it was last shown instead of at the dialog's date;
    // adding starts from today, as for one-shot.
    k.modCalendarStart = CalendarStart::LastShown;
    return k;
}

} // namespace

// The array is built once, on the first call, and its order must match the Kind enum because it is
// indexed by int(kind): Kind::Monthly, value 2, picks monthly(). The returned reference stays
// valid for the whole run.
const KindInfo &kindInfo(Kind kind)
{
    static const KindInfo infos[] = {oneShot(), yearly(), monthly(), weekly()};
    return infos[int(kind)];
}

// Accepts only a one-character flag equal to a kind's flag, case included: "W" gives Kind::Weekly,
// while "w", "WW" and an empty string give false. kind may be null to test a flag only, and it is
// left untouched on false, so a caller can preset a fallback.
bool kindOfFlag(const QString &flag, Kind *kind)
{
    for (Kind k : AllKinds) {
        if (flag.size() == 1 && flag.at(0) == kindInfo(k).flag) {
            if (kind)
                *kind = k;
            return true;
        }
    }
    return false;
}

} // namespace vk
