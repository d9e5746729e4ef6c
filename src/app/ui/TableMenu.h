#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

namespace vk {

class AppState;
class Section;

// The context menu of the sections' lists and panels ("Nuovo", "Elimina",
// "Modifica", "Stampa", "Annulla"): each entry presses the matching button
// of a section, and the entries follow the buttons' enabling each time the
// menu opens.
class TableMenu : public QObject {
    Q_OBJECT
public:
    using SectionAt = std::function<Section *(int)>;
    // sectionAt: the section of a tab; active: the active tab.
    TableMenu(AppState &state, QWidget *menuParent, SectionAt sectionAt, std::function<int()> active);

    QMenu *menu() const { return m_menu; }
    // The section-colour squares of the appointment kinds under "Nuovo".
    void refreshSquares();

private:
    void press(int section, QAbstractButton *(Section::*which)());
    void updateEnabling();

    AppState &m_state;
    QMenu *m_menu;
    SectionAt m_sectionAt;
    std::function<int()> m_active;
    QMenu *m_new = nullptr;
    QMenu *m_print = nullptr;
    QAction *m_preview = nullptr;
    QAction *m_delete = nullptr;
    QAction *m_modify = nullptr;
};

} // namespace vk
