#include "platform/ui/ElidedLabel.h"

#include "platform/TextPreview.h"

#include <QPainter>

namespace vk {

namespace {
// The width a one-line label asks for whatever its text.
constexpr int HintChars = 20;
} // namespace

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWordWrap(false);
}

QSize ElidedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    return QSize(fontMetrics().averageCharWidth() * HintChars + m.left() + m.right() + 2 * margin(),
                 fontMetrics().height() + m.top() + m.bottom() + 2 * margin());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

QString ElidedLabel::shownText() const
{
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Eliding measures the whole text: a label never measures more than a
    // screen's width of it.
    return fontMetrics().elidedText(textpreview::cut(text(), textpreview::CellChars), Qt::ElideRight, r.width());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(alignment()) | Qt::TextSingleLine, shownText());
}

} // namespace vk
