#pragma once

#include <QFrame>
#include <QHash>
#include <QList>

class QHBoxLayout;
class QToolButton;

namespace vk {

// The tool bar of a section: flat tool buttons in a row, each added under
// an id of the section's own (its enum) and reported by pressed(id) when
// clicked. The buttons that act on the selected row are enabled only while
// the list has rows (setRowsListed()). The section adds what else its bar
// holds (search, filters, counters) to row().
class ButtonBar : public QFrame {
    Q_OBJECT
public:
    ButtonBar(const QString &name, int iconSize, QWidget *parent = nullptr);

    // A button with its objectName, icon and hint; needsRow: it acts on
    // the selected row.
    QToolButton *add(int id, const QString &name, const QString &icon, const QString &hint, bool needsRow = false);
    QToolButton *button(int id) const { return m_buttons.value(id); }
    QHBoxLayout *row() const { return m_row; }
    void setRowsListed(bool rows);

signals:
    void pressed(int id);

private:
    int m_iconSize;
    QHBoxLayout *m_row = nullptr;
    QHash<int, QToolButton *> m_buttons;
    QList<QToolButton *> m_rowButtons;
};

} // namespace vk
