#include "shell/ui/Dialog.h"

#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "shell/ui/WindowDrag.h"
#include "platform/ui/ToolButtons.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace vk {

Dialog::Dialog(QWidget *parent) : QDialog(parent), m_drag(new WindowDrag(this))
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
    QToolButton *b = toolButton(m_buttonPanel, objectName, icon, QString(), text);
    m_buttonLayout->addWidget(b);
    return b;
}

QToolButton *Dialog::addHintButton(const QString &message, const QString &objectName)
{
    QToolButton *b = toolButton(m_buttonPanel, objectName, QStringLiteral("hint"), QStringLiteral("Spiegazione"),
                                QString(), {0, true});
    m_buttonLayout->insertWidget(0, b);
    connect(b, &QToolButton::clicked, this, [this, message] { Messages::information(message, this); });
    return b;
}

void Dialog::printImage()
{
    QPrinter printer;
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const QPixmap image = grab();
    QPainter p(&printer);
    const QRect page = p.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    if (size.width() > image.width() * 4)
        size = image.size() * 4;
    p.drawPixmap(QRect(page.topLeft(), size), image);
}

void Dialog::makeDraggable(QWidget *w)
{
    m_drag->watch(w);
}

const AppState *Dialog::shellState() const
{
    Shell *shell = Shell::of(parentWidget());
    return shell ? &shell->state() : nullptr;
}

void Dialog::applyColours()
{
    const AppState *st = shellState();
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
    bp.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    m_body->setPalette(bp);
}

void Dialog::showEvent(QShowEvent *event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        applyColours();
        scaleAndCentre();
    }
    QDialog::showEvent(event);
}

void Dialog::scaleAndCentre()
{
    const AppState *st = shellState();
    const int scale = st ? st->dialogScale() : 100;
    adjustSize();
    QSize base = size().expandedTo(minimumSizeHint()).expandedTo(QSize(260, 0));
    if (scale != 100) {
        QFont f = font();
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * scale / 100.0);
        else
            f.setPixelSize(qMax(1, f.pixelSize() * scale / 100));
        setFont(f);
        base = QSize(base.width() * scale / 100, base.height() * scale / 100).expandedTo(sizeHint());
    }
    m_appliedScale = scale;
    resize(base);
    QScreen *screen = parentWidget() && parentWidget()->screen() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect avail = screen->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
}

void Dialog::mousePressEvent(QMouseEvent *event)
{
    // The border around the panels drags as well.
    if (!(WindowDrag::landsOnPanel(this, event->position().toPoint()) && m_drag->press(event)))
        QDialog::mousePressEvent(event);
}

void Dialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_drag->move(event))
        QDialog::mouseMoveEvent(event);
}

void Dialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_drag->release();
    QDialog::mouseReleaseEvent(event);
}

} // namespace vk
