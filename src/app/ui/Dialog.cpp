/*
 * A frameless modal dialog made of three stacked panels: a title strip, a body that callers fill,
 * and a button row. Colours come from the current AppState section, with fixed fallbacks when
 * there is no state. They are read again on the first show, which also scales and centres the
 * dialog once. The title strip, its label, the button row and the border drag the window: a left
 * press first asks the window system to move it, and otherwise starts manual tracking that later
 * mouse moves follow.
 */
#include "app/ui/Dialog.h"

#include "app/AppState.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace vk {

Dialog::Dialog(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setSpacing(0);

    m_titlePanel = new QWidget(this);
    m_titlePanel->setObjectName(QStringLiteral("Panel_Titolo"));
    m_titlePanel->setAutoFillBackground(true);
    auto *tl = new QHBoxLayout(m_titlePanel);
    tl->setContentsMargins(8, 4, 8, 4);
    m_titleLabel = new QLabel(m_titlePanel);
    m_titleLabel->setObjectName(QStringLiteral("Label_Titolo"));
    QFont tf = m_titleLabel->font();
    tf.setBold(true);
    m_titleLabel->setFont(tf);
    tl->addWidget(m_titleLabel);
    outer->addWidget(m_titlePanel);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("Panel_Corpo"));
    m_body->setAutoFillBackground(true);
    auto *bl = new QVBoxLayout(m_body);
    bl->setContentsMargins(10, 10, 10, 10);
    outer->addWidget(m_body, 1);

    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("Panel_Pulsanti"));
    m_buttonPanel->setAutoFillBackground(true);
    m_buttonLayout = new QHBoxLayout(m_buttonPanel);
    m_buttonLayout->setContentsMargins(6, 4, 6, 4);
    // The stretch goes in first, so buttons appended by addButton line up on the right, while
    // addHintButton's insert at index 0 lands on the left edge.
    m_buttonLayout->addStretch(1);
    outer->addWidget(m_buttonPanel);

    makeDraggable(m_titlePanel);
    makeDraggable(m_titleLabel);
    makeDraggable(m_buttonPanel);
    applyColours();
}

void Dialog::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    setWindowTitle(title);
}

QString Dialog::title() const { return m_titleLabel->text(); }

QToolButton *Dialog::addButton(const QString &text, const QString &icon, const QString &objectName)
{
    auto *b = new QToolButton(m_buttonPanel);
    b->setObjectName(objectName);
    b->setText(text);
    b->setIcon(icons::get(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(false);
    m_buttonLayout->addWidget(b);
    return b;
}

QToolButton *Dialog::addHintButton(const QString &message, const QString &objectName)
{
    auto *b = new QToolButton(m_buttonPanel);
    b->setObjectName(objectName);
    b->setIcon(icons::get(QStringLiteral("hint")));
    b->setAutoRaise(true);
    b->setToolTip(QStringLiteral("Spiegazione"));
    m_buttonLayout->insertWidget(0, b);
    connect(b, &QToolButton::clicked, this, [this, message] { Messages::information(message, this); });
    return b;
}

void Dialog::makeDraggable(QWidget *w)
{
    w->installEventFilter(this);
}

void Dialog::applyColours()
{
    const AppState *st = AppState::current();
    // Without an AppState the panels fall back to a fixed colour with black text.
    const QColor panel = st ? st->currentColor() : QColor(0xD2, 0xA6, 0xA6);
    const QColor text = st ? st->tabFontColor : QColor(Qt::black);
    QPalette p = palette();
    p.setColor(QPalette::Window, panel);
    setPalette(p);
    for (QWidget *w : {m_titlePanel, m_buttonPanel}) {
        QPalette wp = w->palette();
        wp.setColor(QPalette::Window, panel);
        wp.setColor(QPalette::WindowText, text);
        w->setPalette(wp);
    }
    QPalette lp = m_titleLabel->palette();
    lp.setColor(QPalette::WindowText, text);
    m_titleLabel->setPalette(lp);
    QPalette bp = m_body->palette();
    // The body gets the application's window colour explicitly, so it does not take the section
    // colour set on the dialog's own palette.
    bp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    m_body->setPalette(bp);
}

void Dialog::showEvent(QShowEvent *event)
{
    // Scaling runs once: a second show would otherwise multiply the already scaled font again.
    if (!m_shownOnce) {
        m_shownOnce = true;
        applyColours();
        scaleAndCentre();
    }
    QDialog::showEvent(event);
}

void Dialog::scaleAndCentre()
{
    const AppState *st = AppState::current();
    const int scale = st ? st->dialogScale() : 100;
    adjustSize();
    // The base size is at least the minimum size hint and 260 pixels wide. With a scale of 125 and
    // a natural size of 300x200, a 10-point font becomes 12.5 points and the size 375x250, widened
    // further if the larger font's size hint needs more.
    QSize base = size().expandedTo(minimumSizeHint()).expandedTo(QSize(260, 0));
    if (scale != 100) {
        QFont f = font();
        // Fonts set in pixels report no point size, so they scale by pixel count instead, never
        // below 1 (12 px at 125 becomes 15).
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * scale / 100.0);
        else
            f.setPixelSize(qMax(1, f.pixelSize() * scale / 100));
        setFont(f);
        base = QSize(base.width() * scale / 100, base.height() * scale / 100).expandedTo(sizeHint());
    }
    m_appliedScale = scale;
    resize(base);
    // Centres on the parent's screen, else on the primary one; with no screen at all the position
    // is left as it is.
    QScreen *screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
}

bool Dialog::beginDrag(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return false;
    if (windowHandle() && windowHandle()->startSystemMove())
        return true;
    m_dragging = true;
    // Manual tracking keeps the press point and the window position, and continueDrag moves by
    // their difference: a window at (100,100), pressed at (300,120) with the cursor now at
    // (350,160), goes to (150,140).
    m_dragStart = e->globalPosition().toPoint();
    m_windowStart = pos();
    return true;
}

bool Dialog::continueDrag(QMouseEvent *e)
{
    if (!m_dragging)
        return false;
    // A move with the left button up ends the drag, covering a release that was not seen.
    if (!(e->buttons() & Qt::LeftButton)) {
        m_dragging = false;
        return false;
    }
    move(m_windowStart + e->globalPosition().toPoint() - m_dragStart);
    return true;
}

bool Dialog::eventFilter(QObject *watched, QEvent *event)
{
    // A press or move on a watched widget is consumed when it starts or continues a drag; other
    // buttons and moves go on to the widget.
    if (event->type() == QEvent::MouseButtonPress)
        return beginDrag(static_cast<QMouseEvent *>(event));
    if (event->type() == QEvent::MouseMove)
        return continueDrag(static_cast<QMouseEvent *>(event));
    if (event->type() == QEvent::MouseButtonRelease)
        m_dragging = false;
    return QDialog::eventFilter(watched, event);
}

void Dialog::mousePressEvent(QMouseEvent *event)
{
    // The border around the panels drags as well.
    if (!beginDrag(event))
        QDialog::mousePressEvent(event);
}

void Dialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!continueDrag(event))
        QDialog::mouseMoveEvent(event);
}

} // namespace vk
