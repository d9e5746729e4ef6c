#include "agenda/ui/AgendaDelegate.h"

#include "agenda/AgendaModel.h"
#include "platform/TextPreview.h"

#include <QPainter>
#include <QPainterPath>

namespace vk {

AgendaDelegate::AgendaDelegate(ContextSource context, QObject *parent)
    : QStyledItemDelegate(parent), m_context(std::move(context))
{
}

// A small sheet of paper with lines, drawn once.
QPixmap AgendaDelegate::notesPicture()
{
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
        for (int y = 6; y <= 12; y += 3)
            p.drawLine(3, y, 11, y);
        return pm;
    }();
    return picture;
}

void AgendaDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const AgendaLookContext ctx = m_context();
    AgendaRowFacts facts;
    facts.flag = index.data(AgendaModel::FlagRole).toString();
    facts.mode = index.data(AgendaModel::ModeRole).toString();
    facts.suspended = index.data(AgendaModel::SuspendedRole).toBool();
    facts.done = index.data(AgendaModel::DoneRole).toBool();
    const bool selected = option.state & QStyle::State_Selected;
    const AgendaCellLook look = agendaCellLook(ctx, index.row(), selected, facts);

    painter->save();
    painter->fillRect(option.rect, look.background);
    QRect textRect = option.rect.adjusted(3, 0, -3, 0);

    if (index.column() == AgendaModel::ColDescrizione && ctx.theme.style == GridStyle::Indicatori) {
        const AgendaBarLook bar = agendaBarLook(ctx, facts);
        const QRect mark(option.rect.left(), option.rect.top(), agendaBarWidth(option.rect.height()),
                         option.rect.height());
        painter->fillRect(mark, bar.outline);
        painter->fillRect(mark.adjusted(1, 1, -1, -1), bar.fill);
        textRect.setLeft(mark.right() + 4);
    }

    if (index.column() == AgendaModel::ColNote) {
        if (index.data(AgendaModel::HasNotesRole).toBool()) {
            const QPixmap pm = notesPicture();
            const QRect r(QPoint(0, 0), pm.size());
            painter->drawPixmap(QRect(r.translated(option.rect.center() - r.center())), pm);
        }
    } else {
        QFont font = option.font;
        font.setStrikeOut(look.strikeOut);
        painter->setFont(font);
        painter->setPen(look.text);
        const int align = index.data(Qt::TextAlignmentRole).toInt();
        const QString text = painter->fontMetrics().elidedText(
            textpreview::cut(index.data().toString(), textpreview::CellChars), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, align, text);
    }
    painter->restore();
}

} // namespace vk
