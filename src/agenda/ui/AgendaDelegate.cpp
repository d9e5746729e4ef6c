/*
 * Paints each cell of the day agenda from the model's roles. It gathers the row's facts, asks
 * agendaCellLook() for the colours, then draws the note picture in the note column or elided text
 * elsewhere. In the indicator style it puts a kind mark before the description. The context is
 * fetched on every paint, so a changed theme shows at the next repaint.
 */
#include "agenda/ui/AgendaDelegate.h"

#include "agenda/AgendaModel.h"
#include "platform/TextPreview.h"
#include "shell/ui/SectionDelegate.h"

#include <QPainter>

namespace vk {

AgendaDelegate::AgendaDelegate(ContextSource context, QObject *parent)
    : QStyledItemDelegate(parent), m_context(std::move(context))
{
}

QPixmap AgendaDelegate::notesPicture()
{
    return SectionDelegate::notesPicture();
}

void AgendaDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Asked anew for each cell rather than kept, so that it is never stale.
    const AgendaLookContext ctx = m_context();
    AgendaRowFacts facts;
    facts.flag = index.data(AgendaModel::FlagRole).toString();
    facts.mode = index.data(AgendaModel::ModeRole).toString();
    facts.suspended = index.data(AgendaModel::SuspendedRole).toBool();
    facts.done = index.data(AgendaModel::DoneRole).toBool();
    const bool selected = option.state & QStyle::State_Selected;
    const AgendaCellLook look = agendaCellLook(ctx, index.row(), selected, facts);

    // Font and pen are changed below; restore() keeps them from leaking into the next cell.
    painter->save();
    painter->fillRect(option.rect, look.background);
    // Three pixels of padding on each side of the text.
    QRect textRect = option.rect.adjusted(3, 0, -3, 0);

    if (index.column() == AgendaModel::ColDescrizione && ctx.theme.style == GridStyle::Indicatori) {
        const AgendaBarLook bar = agendaBarLook(ctx, facts);
        const QRect mark(option.rect.left(), option.rect.top(), agendaBarWidth(option.rect.height()),
                         option.rect.height());
        // The mark is filled with the outline colour and then filled again inset by one pixel,
        // which leaves a one-pixel frame; the text starts four pixels after the mark.
        painter->fillRect(mark, bar.outline);
        painter->fillRect(mark.adjusted(1, 1, -1, -1), bar.fill);
        textRect.setLeft(mark.right() + 4);
    }

    if (index.column() == AgendaModel::ColNote) {
        if (index.data(AgendaModel::HasNotesRole).toBool()) {
            const QPixmap pm = notesPicture();
            const QRect r(QPoint(0, 0), pm.size());
            // Moves the picture so that its centre lies on the cell's centre.
            painter->drawPixmap(QRect(r.translated(option.rect.center() - r.center())), pm);
        }
    } else {
        QFont font = option.font;
        font.setStrikeOut(look.strikeOut);
        painter->setFont(font);
        painter->setPen(look.text);
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        // The text is first cut to CellChars characters by textpreview, then elided to the width
        // left after padding and any mark.
        const QString text = painter->fontMetrics().elidedText(
            textpreview::cut(index.data().toString(), textpreview::CellChars), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, align, text);
    }
    painter->restore();
}

} // namespace vk
