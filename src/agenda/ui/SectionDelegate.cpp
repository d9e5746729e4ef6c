/*
 * Paints the cells of one appointment section in the agenda's colours. look() reduces a row to the
 * facts agendaCellLook needs. paint() fills the background, then draws either the notes picture,
 * centred in the notes column, or the cell text, struck out when the model says so and cut down to
 * fit. The colour context is fetched through m_context on every paint, so a theme change shows at
 * the next repaint.
 */
#include "agenda/ui/SectionDelegate.h"

#include "agenda/SectionModel.h"
#include "agenda/ui/AgendaDelegate.h"
#include "platform/TextPreview.h"

#include <QPainter>

namespace vk {

SectionDelegate::SectionDelegate(QChar flag, int notesColumn, ContextSource context, QObject *parent)
    : QStyledItemDelegate(parent), m_flag(flag), m_notesColumn(notesColumn), m_context(std::move(context))
{
}

AgendaCellLook SectionDelegate::look(AgendaLookContext ctx, QChar flag, int row, bool selected, const QString &mode,
                                     bool suspended)
{
    // Sections draw the Indicatori style as Colorate; ctx is a copy, so the caller's theme is left
    // as it was.
    if (ctx.theme.style == GridStyle::Indicatori)
        ctx.theme.style = GridStyle::Colorate;
    AgendaRowFacts facts;
    facts.flag = QString(flag);
    // Only one-shot rows ('O') pass their mode on; every other kind gets an empty mode.
    facts.mode = flag == QLatin1Char('O') ? mode : QString();
    facts.suspended = suspended;
    return agendaCellLook(ctx, row, selected, facts);
}

void SectionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AgendaCellLook l = look(m_context(), m_flag, index.row(), option.state & QStyle::State_Selected,
                                  index.data(SectionModel::ModeRole).toString(),
                                  index.data(SectionModel::SuspendedRole).toBool());
    // save() and restore() keep the font and pen set below from reaching other cells.
    painter->save();
    painter->fillRect(option.rect, l.background);
    // The notes column never shows text: it shows the picture when the row has notes, and
    // otherwise only the background.
    if (index.column() == m_notesColumn) {
        if (index.data(SectionModel::HasNotesRole).toBool()) {
            const QPixmap pm = AgendaDelegate::notesPicture();
            const QRect r(QPoint(0, 0), pm.size());
            painter->drawPixmap(r.translated(option.rect.center() - r.center()), pm);
        }
    } else {
        // Three pixels of padding on each side. The text is first shortened by textpreview::cut,
        // then elided on the right to the padded width.
        const QRect textRect = option.rect.adjusted(3, 0, -3, 0);
        QFont font = option.font;
        font.setStrikeOut(index.data(SectionModel::StrikeRole).toBool());
        painter->setFont(font);
        painter->setPen(l.text);
        painter->drawText(textRect, index.data(Qt::TextAlignmentRole).toInt(),
                          painter->fontMetrics().elidedText(
                              textpreview::cut(index.data().toString(), textpreview::CellChars), Qt::ElideRight,
                              textRect.width()));
    }
    painter->restore();
}

} // namespace vk
