#pragma once

#include <QTabWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace vk {

class DocumentBuffer;
class Shell;

// The document tabs (PageControlDocumenti): "Impegni", "G A M S",
// "Settimana", "Contatti" and "Lista", each with its options and its
// "Genera documento" button, which asks where to save the list (RTF or
// plain text, by the type chosen) and writes it from the rows the program
// shows: the day agenda day by day, a section's list with its search and
// order, the contacts and the to-do list as their tabs show them. The day
// agenda itself is not moved: each day is read apart.
class DocumentTabs : public QTabWidget {
    Q_OBJECT
public:
    explicit DocumentTabs(Shell &shell, QWidget *parent = nullptr);

    // The "Genera documento" buttons (SpeedButton1, 7, 3, 6 and 16).
    bool generateAgenda();
    bool generateSection();
    bool generateWeek();
    bool generateContacts();
    bool generateTodo();

private:
    QWidget *agendaPage();
    QWidget *sectionPage();
    QWidget *weekPage();
    QWidget *contactsPage();
    QWidget *todoPage();
    // Asks for the file (suggested name), fills the buffer and saves it.
    bool generate(const QString &suggested, const std::function<void(DocumentBuffer &)> &write);

    Shell &m_shell;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QCheckBox *m_free = nullptr, *m_notes = nullptr, *m_done = nullptr, *m_suspended = nullptr;
    QCheckBox *m_kinds[4] = {};
    QComboBox *m_section = nullptr;
    QCheckBox *m_sectionDone = nullptr, *m_sectionNotes = nullptr, *m_sectionSuspended = nullptr;
    QCheckBox *m_days[7] = {};
    QCheckBox *m_weekNotes = nullptr;
    QCheckBox *m_contactFields[10] = {};
    QCheckBox *m_todoDone = nullptr, *m_todoNotes = nullptr, *m_todoPriority = nullptr, *m_todoPercent = nullptr;
};

} // namespace vk
