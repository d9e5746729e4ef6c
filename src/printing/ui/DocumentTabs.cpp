/*
 * Builds the five pages of the document tabs and turns each page's options into a document. Each
 * page builder makes its options widget, keeps its pickers and check boxes in members, and wires
 * its button to a generateX method. That method copies those members into a documents:: options
 * struct and hands a writer lambda to generate(), which asks for the path, fills a DocumentBuffer
 * and saves it. The page builders must run before any generateX, since they set the member
 * pointers. Data comes from the shell's state and, for some pages, from views the shell finds.
 */
#include "printing/ui/DocumentTabs.h"
#include "platform/Clock.h"

#include "agenda/SectionListRequest.h"
#include "agenda/gui/DayAgendaView.h"
#include "contacts/ContactListView.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PrintTarget.h"
#include "platform/ui/ToolButtons.h"
#include "printing/DocumentBuffer.h"
#include "printing/TextDocuments.h"
#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "store/DbError.h"
#include "todo/TodoListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {

const QString Generate = QStringLiteral("Genera documento");
const QString GenerateHint = QStringLiteral("Genera il documento e chiede dove salvarlo");

// Makes a check box that is a child of parent, with the given object name and starting state; it
// is unchecked unless checked is passed.
QCheckBox *box(QWidget *parent, const char *name, const QString &caption, bool checked = false)
{
    auto *b = new QCheckBox(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setChecked(checked);
    return b;
}

// A page: its options above, the "Genera documento" button (and the hint
// button when there is one) below.
QWidget *page(QWidget *options, QToolButton *generate, QToolButton *hint)
{
    auto *p = new QWidget;
    auto *v = new QVBoxLayout(p);
    v->addWidget(options);
    // The stretch keeps the options at the top and the button row at the bottom of the page.
    v->addStretch(1);
    auto *h = new QHBoxLayout;
    h->addWidget(generate);
    // This stretch pushes the hint button, when there is one, to the right end of the row.
    h->addStretch(1);
    if (hint)
        h->addWidget(hint);
    v->addLayout(h);
    options->setParent(p);
    generate->setParent(p);
    if (hint)
        hint->setParent(p);
    return p;
}

} // namespace

DocumentTabs::DocumentTabs(Shell &shell, QWidget *parent) : QTabWidget(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("PageControlDocumenti"));
    // Each page builder also fills the members its generate method later reads, so all five run
    // here, before any button can be clicked.
    addTab(agendaPage(), QStringLiteral("Impegni"));
    addTab(sectionPage(), QStringLiteral("G A M S"));
    addTab(weekPage(), QStringLiteral("Settimana"));
    addTab(contactsPage(), QStringLiteral("Contatti"));
    addTab(todoPage(), QStringLiteral("Lista"));
    // Every tab in sight, however narrow the menu: tight tabs first, then
    // captions shortened rather than the last tabs hidden behind arrows.
    tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
}

QWidget *DocumentTabs::agendaPage()
{
    auto *options = new QWidget;
    auto *g = new QGridLayout(options);
    g->setContentsMargins(0, 0, 0, 0);
    // Both dates start at today from the app clock, so the default range is a single day.
    m_from = new QDateEdit(m_shell.state().clock().today(), options);
    m_from->setObjectName(QStringLiteral("DateTimePickerPartenza"));
    m_from->setCalendarPopup(true);
    m_from->setToolTip(QStringLiteral("Genera documento da questa data..."));
    m_to = new QDateEdit(m_shell.state().clock().today(), options);
    m_to->setObjectName(QStringLiteral("DateTimePickerArrivo"));
    m_to->setCalendarPopup(true);
    m_to->setToolTip(QStringLiteral("... a questa data"));
    // An end before the start takes the start with it.
    connect(m_to, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        // Only the end date pulls the start. With from = 5 March, choosing to = 3 March sets from
        // to 3 March. Moving the start past the end is not checked here.
        if (d < m_from->date())
            m_from->setDate(d);
    });
    // Dates one above the other: the tabs share the special menu's narrow
    // right column.
    g->addWidget(new QLabel(QStringLiteral("Dal"), options), 0, 0);
    g->addWidget(m_from, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("al"), options), 1, 0);
    g->addWidget(m_to, 1, 1);
    // Column 2 takes the spare width, so the labels and pickers stay narrow at the left.
    g->setColumnStretch(2, 1);
    m_free = box(options, "CheckBox_IncludiLiberi", QStringLiteral("Liberi"));
    m_notes = box(options, "CheckBox_StampaNote", QStringLiteral("Note"));
    m_done = box(options, "CheckBox_Svolti", QStringLiteral("Svolti"));
    m_suspended = box(options, "CheckBox_Sospesi", QStringLiteral("Sospesi"));
    auto *row = new QHBoxLayout;
    for (QCheckBox *b : {m_free, m_notes, m_done, m_suspended})
        row->addWidget(b);
    row->addStretch(1);
    // The check box row spans all three grid columns, under the two dates.
    g->addLayout(row, 2, 0, 1, 3);
    // Index i of these boxes goes to o.kinds[i] in generateAgenda. All four start checked, so by
    // default every kind is included.
    static const char *const names[] = {"CheckBox_G", "CheckBox_Y", "CheckBox_M", "CheckBox_W"};
    static const char *const captions[] = {"G", "A", "M", "S"};
    auto *kinds = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_kinds[i] = box(options, names[i], QString::fromLatin1(captions[i]), true);
        kinds->addWidget(m_kinds[i]);
    }
    kinds->addStretch(1);
    g->addLayout(kinds, 3, 0, 1, 3);
    // The button is made with no parent; page() gives it one.
    auto *generate = toolButton(nullptr, QStringLiteral("SpeedButton1"), QStringLiteral("export"), GenerateHint, Generate);
    connect(generate, &QToolButton::clicked, this, &DocumentTabs::generateAgenda);
    return page(options, generate, nullptr);
}

QWidget *DocumentTabs::sectionPage()
{
    auto *options = new QWidget;
    auto *v = new QVBoxLayout(options);
    v->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Sezione"), options));
    m_section = new QComboBox(options);
    m_section->setObjectName(QStringLiteral("ComboBox_GAMS"));
    // The entries follow AllKinds in order, so generateSection maps the current index back to a
    // kind.
    for (Kind k : AllKinds)
        m_section->addItem(documents::sectionTitle(k));
    top->addWidget(m_section);
    top->addStretch(1);
    v->addLayout(top);
    m_sectionDone = box(options, "CheckBox_SvoltiGAMS", QStringLiteral("Svolti"));
    m_sectionNotes = box(options, "CheckBox_StampaNoteGAMS", QStringLiteral("Note"));
    m_sectionSuspended = box(options, "CheckBox_SospesiGAMS", QStringLiteral("Sospesi"));
    auto *row = new QHBoxLayout;
    for (QCheckBox *b : {m_sectionDone, m_sectionNotes, m_sectionSuspended})
        row->addWidget(b);
    row->addStretch(1);
    v->addLayout(row);
    auto *generate = toolButton(nullptr, QStringLiteral("SpeedButton7"), QStringLiteral("export"), GenerateHint, Generate);
    connect(generate, &QToolButton::clicked, this, &DocumentTabs::generateSection);
    auto *hint = toolButton(nullptr, QStringLiteral("SpeedButton2"), QStringLiteral("hint"), QStringLiteral("Suggerimento"));
    connect(hint, &QToolButton::clicked, this, [this] {
        Messages::information(QStringLiteral("Il documento elencherà gli impegni che sono visibili in questo momento "
                                             "nella sezione scelta."),
                              this);
    });
    return page(options, generate, hint);
}

QWidget *DocumentTabs::weekPage()
{
    auto *options = new QWidget;
    auto *v = new QVBoxLayout(options);
    v->setContentsMargins(0, 0, 0, 0);
    static const char *const names[] = {"CheckBoxLun", "CheckBoxMar", "CheckBoxMer", "CheckBoxGio",
                                        "CheckBoxVen", "CheckBoxSab", "CheckBoxDom"};
    static const char *const captions[] = {"Lun", "Mar", "Mer", "Gio", "Ven", "Sab", "Dom"};
    auto *days = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        // Monday to Saturday start checked and Sunday (i = 6) does not. There are four boxes per
        // row (i / 4, i % 4), so Lun to Gio are on row 0 and Ven to Dom on row 1.
        m_days[i] = box(options, names[i], QString::fromLatin1(captions[i]), i < 6);
        days->addWidget(m_days[i], i / 4, i % 4);
    }
    days->setColumnStretch(4, 1);
    v->addLayout(days);
    m_weekNotes = box(options, "CheckBox_StampaNoteWeek", QStringLiteral("Note"));
    v->addWidget(m_weekNotes);
    auto *generate = toolButton(nullptr, QStringLiteral("SpeedButton3"), QStringLiteral("export"), GenerateHint, Generate);
    connect(generate, &QToolButton::clicked, this, &DocumentTabs::generateWeek);
    auto *hint = toolButton(nullptr, QStringLiteral("SpeedButton15"), QStringLiteral("hint"), QStringLiteral("Suggerimento"));
    connect(hint, &QToolButton::clicked, this, [this] {
        Messages::information(QStringLiteral("Il documento elencherà gli impegni della settimana che contiene\n"
                                             "il giorno selezionato nella sezione impegni raggruppati per giorno."),
                              this);
    });
    return page(options, generate, hint);
}

QWidget *DocumentTabs::contactsPage()
{
    auto *options = new QWidget;
    auto *g = new QGridLayout(options);
    g->setContentsMargins(0, 0, 0, 0);
    // Index i goes to o.fields[i] in generateContacts. They are laid out four per row, so i = 9
    // (Note) sits at row 2, column 1.
    static const char *const names[] = {"CheckBoxSoc",   "CheckBoxTel",   "CheckBoxCel", "CheckBoxSkype",
                                        "CheckBoxFax",   "CheckBoxEmail", "CheckBoxWeb", "CheckBoxIndirizzo",
                                        "CheckBoxGruppo", "CheckBoxNote"};
    static const char *const captions[] = {"Società", "Tel.",      "Cellulare", "Skype",  "Fax",
                                           "E-mail",  "Web",       "Indirizzo", "Gruppo", "Note"};
    for (int i = 0; i < 10; ++i) {
        // fromUtf8, not fromLatin1, because one caption holds a non-ASCII letter.
        m_contactFields[i] = box(options, names[i], QString::fromUtf8(captions[i]));
        g->addWidget(m_contactFields[i], i / 4, i % 4);
    }
    g->setColumnStretch(4, 1);
    auto *generate = toolButton(nullptr, QStringLiteral("SpeedButton6"), QStringLiteral("export"), GenerateHint, Generate);
    connect(generate, &QToolButton::clicked, this, &DocumentTabs::generateContacts);
    auto *hint = toolButton(nullptr, QStringLiteral("SpeedButtonMax"), QStringLiteral("hint"), QStringLiteral("Suggerimento"));
    connect(hint, &QToolButton::clicked, this, [this] {
        Messages::information(
            QStringLiteral("Il documento elencherà i contatti che sono visibili in questo momento nella sezione contatti."),
            this);
    });
    return page(options, generate, hint);
}

QWidget *DocumentTabs::todoPage()
{
    auto *options = new QWidget;
    auto *g = new QGridLayout(options);
    g->setContentsMargins(0, 0, 0, 0);
    m_todoDone = box(options, "CheckBox_SvoltiToDo", QStringLiteral("Svolti"));
    m_todoNotes = box(options, "CheckBoxNoteTodo", QStringLiteral("Note"));
    m_todoPriority = box(options, "CheckBox_Priorita", QStringLiteral("Priorità"));
    m_todoPercent = box(options, "CheckBox_percentuale", QStringLiteral("Percentuale"));
    // at walks a two-column grid: 0 goes to (0,0), 1 to (0,1), 2 to (1,0) and 3 to (1,1).
    int at = 0;
    for (QCheckBox *b : {m_todoDone, m_todoNotes, m_todoPriority, m_todoPercent}) {
        g->addWidget(b, at / 2, at % 2);
        ++at;
    }
    g->setColumnStretch(2, 1);
    auto *generate = toolButton(nullptr, QStringLiteral("SpeedButton16"), QStringLiteral("export"), GenerateHint, Generate);
    connect(generate, &QToolButton::clicked, this, &DocumentTabs::generateTodo);
    auto *hint = toolButton(nullptr, QStringLiteral("SpeedButton13"), QStringLiteral("hint"), QStringLiteral("Suggerimento"));
    connect(hint, &QToolButton::clicked, this, [this] {
        Messages::information(
            QStringLiteral("Il documento elencherà i compiti che sono visibili in questo momento nella sezione lista."),
            this);
    });
    return page(options, generate, hint);
}

// Returns false with no dialog when no database is open. It also returns false on cancel, on a
// DbError while writing, or on a failed save; only a saved file gives true.
bool DocumentTabs::generate(const QString &suggested, const std::function<void(DocumentBuffer &)> &write)
{
    Database *db = m_shell.state().database();
    if (!db)
        return false;
    // rtf is passed as the default suffix. The chosen path's suffix later decides RTF or text
    // through formatOf.
    const QString path = askSavePath(this, Generate, suggested,
                                     QStringLiteral("Rich Text Format (RTF) (*.rtf);;File di testo (TXT) (*.txt)"),
                                     QStringLiteral("rtf"));
    if (path.isEmpty())
        return false;
    // The buffer is filled only after a path exists, so a cancel costs no database read, and a
    // DbError leaves nothing on disk.
    DocumentBuffer out;
    try {
        write(out);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return false;
    }
    QString error;
    if (!out.save(path, DocumentBuffer::formatOf(path), &error)) {
        Messages::error(error, this);
        return false;
    }
    return true;
}

namespace {
// Starts from DatePatterns' defaults and overrides shot and year only with non-empty settings, so
// an empty setting keeps the default.
documents::DatePatterns patternsOf(const AppState &state)
{
    documents::DatePatterns p;
    if (!state.settings().dataShot.isEmpty())
        p.shot = state.settings().dataShot;
    if (!state.settings().dataYear.isEmpty())
        p.year = state.settings().dataYear;
    return p;
}
} // namespace

bool DocumentTabs::generateAgenda()
{
    documents::AgendaRange o;
    o.from = m_from->date();
    o.to = m_to->date();
    o.freeDays = m_free->isChecked();
    o.notes = m_notes->isChecked();
    o.done = m_done->isChecked();
    o.suspended = m_suspended->isChecked();
    for (int i = 0; i < 4; ++i)
        o.kinds[size_t(i)] = m_kinds[i]->isChecked();
    const documents::DatePatterns p = patternsOf(m_shell.state());
    // The lambda captures o and p by reference. It runs inside generate, before this function
    // returns, so both are still alive.
    return generate(documents::agendaRangeTitle(o.from, o.to, m_shell.state().regional()), [&](DocumentBuffer &out) {
        // generate has checked the database for null before it calls the writer, so this
        // dereference follows that check.
        documents::agendaRange(*m_shell.state().database(), o, p, out, m_shell.state().regional());
    });
}

bool DocumentTabs::generateSection()
{
    documents::SectionDocument o;
    // qBound clamps the index to 0..3, so -1 (no selection) reads as the first kind.
    o.kind = AllKinds[qBound(0, m_section->currentIndex(), 3)];
    // This must come before the request, which fills o.filter in place through the pointer it
    // carries.
    o.filter = SectionFilter::startFor(o.kind, m_shell.state().clock().today());
    // The list as its section shows it now (its search, filters and order).
    m_shell.request(SectionListRequest{kindInfo(o.kind).flag, &o.filter, nullptr});
    o.done = m_sectionDone->isChecked();
    o.notes = m_sectionNotes->isChecked();
    o.suspended = m_sectionSuspended->isChecked();
    const documents::DatePatterns p = patternsOf(m_shell.state());
    return generate(documents::sectionTitle(o.kind), [&](DocumentBuffer &out) {
        documents::section(*m_shell.state().database(), o, p, out, m_shell.state().regional());
    });
}

bool DocumentTabs::generateWeek()
{
    documents::WeekDocument o;
    // The week is the one holding the agenda's selected day; without a valid agenda date it falls
    // back to today.
    o.date = m_shell.state().agendaDate();
    if (!o.date.isValid())
        o.date = m_shell.state().clock().today();
    for (int i = 0; i < 7; ++i)
        o.days[size_t(i)] = m_days[i]->isChecked();
    o.notes = m_weekNotes->isChecked();
    // Without a DayAgendaView, showSuspended keeps the struct's default.
    if (const DayAgendaView *agenda = m_shell.find<DayAgendaView>())
        o.showSuspended = agenda->showsSuspended();
    return generate(documents::weekTitle(), [&](DocumentBuffer &out) {
        documents::week(*m_shell.state().database(), o, out, m_shell.state().regional());
    });
}

bool DocumentTabs::generateContacts()
{
    documents::ContactsDocument o;
    // The contacts the list shows: its search, group and order.
    if (const ContactListView *list = m_shell.find<ContactListView>())
        o.filter = list->filter();
    o.today = m_shell.state().clock().today();
    for (int i = 0; i < 10; ++i)
        o.fields[size_t(i)] = m_contactFields[i]->isChecked();
    // The suggested name depends on the filter, so it is built after the filter is copied from the
    // list.
    return generate(documents::contactsName(o.filter), [&](DocumentBuffer &out) {
        documents::contacts(*m_shell.state().database(), o, out, m_shell.state().regional());
    });
}

bool DocumentTabs::generateTodo()
{
    documents::TodoDocument o;
    if (const TodoListView *list = m_shell.find<TodoListView>())
        o.filter = list->filter();
    o.today = m_shell.state().clock().today();
    o.done = m_todoDone->isChecked();
    o.notes = m_todoNotes->isChecked();
    o.priority = m_todoPriority->isChecked();
    o.percent = m_todoPercent->isChecked();
    // The suggested file name comes from today's date and the regional settings.
    return generate(documents::todoFileName(o.today, m_shell.state().regional()),
                    [&](DocumentBuffer &out) { documents::todo(*m_shell.state().database(), o, out, m_shell.state().regional()); });
}

} // namespace vk
