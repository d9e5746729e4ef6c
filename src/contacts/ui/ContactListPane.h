#pragma once

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QTableView;

namespace vk {

class AppState;
class ContactModel;
class RecordNavigator;

// The list side of the address book (Panel_contorno_lista_contatti): the
// grid of contacts in the section's row look, its navigator and, without
// the card, the strip with the selected contact's note. It says when the
// user moves the row, asks to open a contact (double click, Enter, the
// notes column, a double click on the note strip) and clicks in the grid.
class ContactListPane : public QWidget {
    Q_OBJECT
public:
    // openAllowed says whether a contact may be opened now (the modify
    // button is enabled); the gestures do nothing otherwise.
    ContactListPane(AppState &state, ContactModel *model, std::function<bool()> openAllowed,
                    QWidget *parent = nullptr);
    ~ContactListPane() override;

    QTableView *grid() const { return m_grid; }

    // The row of the grid, -1 when none.
    int currentRow() const;
    // The row made current (bounded to the list) and scrolled into sight.
    void selectRow(int row);
    // The grid and the navigator follow a new current row; the strip shows
    // its note.
    void showRow(const QString &note);
    // The note strip under the grid, shown without the card.
    void showNoteStrip(bool on);

signals:
    void rowMoved();
    void openRequested(bool atNote);
    void released();

private:
    std::function<bool()> m_openAllowed;
    QTableView *m_grid = nullptr;
    RecordNavigator *m_navigator = nullptr;
    QWidget *m_noteStrip = nullptr;
    QPlainTextEdit *m_bottomNote = nullptr;
    QList<QObject *> m_taps;
};

} // namespace vk
