/*
 * Paints every cell of a section grid: the row look comes from the agenda's rules, fed with the
 * section's flag, the row's mode and suspended state, and a context read fresh for each cell. The
 * notes column shows a small drawn picture centred in the cell when the row has notes. Other
 * columns draw the model's text, cut to a length, elided at the right and struck out when the
 * model asks for it.
 */
#include "shell/ui/SectionDelegate.h"

#include "agenda/SectionModel.h"
#include "platform/TextPreview.h"

#include <QPainter>
#include <QPainterPath>

namespace vk {

SectionDelegate::SectionDelegate(QChar flag, int notesColumn, ContextSource context, QObject *parent)
    : QStyledItemDelegate(parent), m_flag(flag), m_notesColumn(notesColumn), m_context(std::move(context))
{
}

AgendaCellLook SectionDelegate::look(AgendaLookContext ctx, QChar flag, int row, bool selected, const QString &mode,
                                     bool suspended)
{
    // The style is changed only in this by-value copy of the context; the caller's value stays
    // untouched.
    if (ctx.theme.style == GridStyle::Indicatori)
        ctx.theme.style = GridStyle::Colorate;
    AgendaRowFacts facts;
    facts.flag = QString(flag);
    // The mode counts only for rows flagged 'O'; for any other flag it is passed empty.
    facts.mode = flag == QLatin1Char('O') ? mode : QString();
    facts.suspended = suspended;
    return agendaCellLook(ctx, row, selected, facts);
}

// A small sheet of paper with lines, drawn once.
QPixmap SectionDelegate::notesPicture()
{
    // The function-local static builds the pixmap on the first call only; later calls return the
    // same picture.
    static const QPixmap picture = [] {
        QPixmap pm(14, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath sheet;
        sheet.moveTo(1, 0);
        sheet.lineTo(9, 0);
        sheet.lineTo(13, 4);
        sheet.lineTo(13, 15);
        sheet.lineTo(1, 15);
        sheet.closeSubpath();
        p.fillPath(sheet, QColor(0xFF, 0xF8, 0xC6));
        p.setPen(QColor(0x80, 0x70, 0x30));
        p.drawPath(sheet);
        p.drawLine(9, 0, 9, 4);
        p.drawLine(9, 4, 13, 4);
        p.setPen(QColor(0x50, 0x70, 0xB0));
        // This draws three ruled lines, at y = 6, 9 and 12.
        for (int y = 6; y <= 12; y += 3)
            p.drawLine(3, y, 11, y);
        return pm;
    }();
    return picture;
}

void SectionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AgendaCellLook l = look(m_context(), m_flag, index.row(), option.state & QStyle::State_Selected,
                                  index.data(SectionModel::ModeRole).toString(),
                                  index.data(SectionModel::SuspendedRole).toBool());
    painter->save();
    painter->fillRect(option.rect, l.background);
    if (index.column() == m_notesColumn) {
        if (index.data(SectionModel::HasNotesRole).toBool()) {
            const QPixmap pm = notesPicture();
            const QRect r(QPoint(0, 0), pm.size());
            // Centring example: a 14x16 picture has r.center() at (6, 7), so in a cell centred at
            // (50, 20) its top-left lands at (44, 13).
            painter->drawPixmap(r.translated(option.rect.center() - r.center()), pm);
        }
    } else {
        // The text keeps 3 pixels clear on each side, the margin that timeColumnWidth allows for.
        const QRect textRect = option.rect.adjusted(3, 0, -3, 0);
        QFont font = option.font;
        font.setStrikeOut(index.data(SectionModel::StrikeRole).toBool());
        painter->setFont(font);
        painter->setPen(l.text);
        // The text is first cut to CellChars characters and then elided to the width of the cell.
        painter->drawText(textRect, index.data(Qt::TextAlignmentRole).toInt(),
                          painter->fontMetrics().elidedText(
                              textpreview::cut(index.data().toString(), textpreview::CellChars), Qt::ElideRight,
                              textRect.width()));
    }
    painter->restore();
}

} // namespace vk
