#include "agenda/gui/AgendaRowLook.h"

#include "appearance/TextContrast.h"

#include <algorithm>

namespace vk {

int kindIndexOfFlag(const QString &flag)
{
    static const QString Letters = QStringLiteral("OYMW");
    return flag.size() == 1 ? int(Letters.indexOf(flag.at(0))) : -1;
}

namespace {
QColor kindColour(const std::array<QColor, 4> &colours, const QColor &fallback, const QString &flag)
{
    const int i = kindIndexOfFlag(flag);
    return i < 0 ? fallback : colours[size_t(i)];
}
} // namespace

AgendaCellLook agendaCellLook(const AgendaLookContext &ctx, int row, bool selected,
                              const AgendaRowFacts &facts)
{
    const bool odd = row % 2 == 0; // rows are numbered from 1 on the grid
    AgendaCellLook look;
    look.background = (ctx.buttonFaceSection || !odd) ? QColor(Qt::white) : QColor(0xF4, 0xF4, 0xF4);
    look.text = ctx.theme.GridTextColour;
    const QColor kind = kindColour(ctx.kindColours, ctx.agendaColour, facts.flag);
    switch (ctx.theme.style) {
    case GridStyle::Colorate:
        if (selected)
            look.background = kind;
        break;
    case GridStyle::Coloratissime:
        look.background = selected ? kind : towardsWhite(kind, odd ? 80 : 70);
        break;
    case GridStyle::Indicatori:
        if (selected)
            look.background = ctx.agendaColour;
        break;
    }
    // The selected row writes in the title font colour; a row's mode or
    // suspension keeps its colour on any row. Every one of them turns
    // lighter or darker (or white or black) where it would not read on the
    // row's colour.
    if (selected)
        look.text = ctx.theme.TitleFontColour;
    if (facts.mode == QLatin1String("X"))
        look.text = ctx.theme.AutoDeleteColour;
    if (facts.mode == QLatin1String("T"))
        look.text = ctx.theme.TormentColour;
    if (facts.suspended)
        look.text = ctx.theme.SuspendedColour;
    look.text = readableTextColour(look.background, look.text);
    look.strikeOut = facts.done;
    return look;
}

AgendaBarLook agendaBarLook(const AgendaLookContext &ctx, const AgendaRowFacts &facts)
{
    AgendaBarLook bar;
    bar.fill = kindColour(ctx.barColours, ctx.agendaColour, facts.flag);
    bar.outline = ctx.ledBorder ? QColor(Qt::black) : bar.fill;
    return bar;
}

int agendaBarWidth(int rowHeight)
{
    return std::max(8, rowHeight - 20);
}

} // namespace vk
