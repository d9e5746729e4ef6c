#pragma once

#include <QLabel>
#include <QPixmap>

namespace vk {

// A picture shown at its natural size (from the top left corner, or
// centred) until double-clicked; a double click switches between natural
// size and fitted to the area with its proportions kept.
class PicturePreview : public QLabel {
    Q_OBJECT
public:
    explicit PicturePreview(Qt::Alignment natural, QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    bool fitted() const { return m_fit; }
    void toggleFit();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();

    QPixmap m_picture;
    Qt::Alignment m_natural;
    bool m_fit = false;
};

// A label that reports a click (the theme editor's font previews).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace vk
