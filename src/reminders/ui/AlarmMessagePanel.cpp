/*
 * Drives the label above the day agenda that an alarm colours and writes into. showAlarm paints it
 * with the alarm's colours, a hand cursor and the description as tooltip. rest clears it back to
 * the button face. setText keeps its own copy of the text, so the text can be read back even
 * without a label. A left-button release on the label, caught by an event filter, is re-emitted as
 * clicked.
 */
#include "reminders/ui/AlarmMessagePanel.h"

#include "appearance/TextContrast.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace vk {

namespace {
void colour(QWidget *w, const QColor &background, const QColor &font)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Button, background);
    p.setColor(QPalette::WindowText, font);
    p.setColor(QPalette::ButtonText, font);
    // Without auto-fill the label does not paint its Window colour, and the alarm background would
    // not show.
    w->setAutoFillBackground(true);
    w->setPalette(p);
}
} // namespace

AlarmMessagePanel::AlarmMessagePanel(QLabel *panel, QObject *parent) : QObject(parent), m_panel(panel)
{
    if (m_panel)
        m_panel->installEventFilter(this);
    // The panel starts in the resting look, with no text.
    rest();
}

void AlarmMessagePanel::showAlarm(const QColor &background, const QColor &font, const QString &description)
{
    if (m_panel) {
        m_panel->setToolTip(description);
        // readableTextColour may replace the requested font colour when it would not read on this
        // background.
        colour(m_panel, background, readableTextColour(background, font));
        m_panel->setCursor(Qt::PointingHandCursor);
    }
}

void AlarmMessagePanel::rest()
{
    setText(QString());
    if (m_panel) {
        m_panel->setToolTip(QString());
        colour(m_panel, QApplication::palette().color(QPalette::Button), QColor(0, 0, 128));
        m_panel->setCursor(Qt::ArrowCursor);
    }
}

void AlarmMessagePanel::setText(const QString &text)
{
    m_text = text;
    if (m_panel)
        m_panel->setText(text);
}

bool AlarmMessagePanel::eventFilter(QObject *watched, QEvent *event)
{
    // The event's type is looked at first: while the label is being
    // destroyed it is no longer a QLabel and the guarded pointer may not be
    // read as one.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_panel
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit clicked();
    // The release is not consumed, so the label still receives it.
    return QObject::eventFilter(watched, event);
}

} // namespace vk
