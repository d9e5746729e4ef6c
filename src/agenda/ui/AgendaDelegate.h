#pragma once

#include "agenda/gui/AgendaRowLook.h"

#include <QStyledItemDelegate>
#include <functional>

namespace vk {

// Draws the cells of DBGrid_Today: the row background and text colour of
// the grid style, done rows struck through, the kind mark left of the
// description in the "indicatori" style, and the notes picture in the
// "Note" column of rows with notes.
class AgendaDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using ContextSource = std::function<AgendaLookContext()>;

    // context is asked at every paint, so theme and colour changes show at
    // the next repaint.
    explicit AgendaDelegate(ContextSource context, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The notes picture (also used by tests to find it on screen).
    static QPixmap notesPicture();

private:
    ContextSource m_context;
};

} // namespace vk
