/*
 * Shows a pixmap either at natural size, with the alignment given at construction, or scaled into
 * the label's current size with proportions kept. setPicture, toggleFit, double clicks and resizes
 * all go through refresh(), which rebuilds the shown pixmap from the kept original, so repeated
 * fitting never scales an already scaled copy.
 */
#include "appearance/ui/PicturePreview.h"

#include <QMouseEvent>

namespace vk {

PicturePreview::PicturePreview(Qt::Alignment natural, QWidget *parent) : QLabel(parent), m_natural(natural)
{
    setAlignment(natural);
    setMinimumSize(1, 1);
    // Ignored sizing stops the pixmap's size from driving the layout, so a large picture cannot
    // enlarge the window and the fitted scale follows the space the layout grants.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PicturePreview::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    refresh();
}

void PicturePreview::toggleFit()
{
    m_fit = !m_fit;
    refresh();
}

void PicturePreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        toggleFit();
    QLabel::mouseDoubleClickEvent(event);
}

void PicturePreview::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (m_fit)
        refresh();
}

void PicturePreview::refresh()
{
    if (m_picture.isNull()) {
        clear();
        return;
    }
    if (m_fit) {
        setAlignment(Qt::AlignCenter);
        setPixmap(m_picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        setAlignment(m_natural);
        setPixmap(m_picture);
    }
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

} // namespace vk
