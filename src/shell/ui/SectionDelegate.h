#pragma once

#include "agenda/gui/AgendaRowLook.h"

#include <QStyledItemDelegate>
#include <functional>

namespace vk {

// Draws the cells of a section grid (DBGrid_Shot ...): striped or tinted
// rows in the grid style, the selected row in the section colour, one-shot
// "X" and "T" rows and suspended rows in their theme colours, and the notes
// picture in the "Note" column. Rows whose model says StrikeRole (the done
// items of the to-do list) are struck through in every style; the
// appointment lists never say so (only the day agenda strikes out done
// appointments).
class SectionDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using ContextSource = std::function<AgendaLookContext()>;
    SectionDelegate(QChar flag, int notesColumn, ContextSource context, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The look of one row: the agenda's rules with the section's colour, the
    // "indicatori" style drawing like "colorate".
    static AgendaCellLook look(AgendaLookContext ctx, QChar flag, int row, bool selected, const QString &mode,
                               bool suspended);
    // The picture in the notes column of a row with notes, in every grid.
    static QPixmap notesPicture();

private:
    QChar m_flag;
    int m_notesColumn;
    ContextSource m_context;
};

} // namespace vk
