#include "reminders/ui/AlarmMessagePanel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>

namespace vk {

namespace {
const QString PanelName = QStringLiteral("Panel_MEssaggio");

// The box layout that holds w, searched from layout down.
QBoxLayout *layoutHolding(QLayout *layout, QWidget *w)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w)
            return qobject_cast<QBoxLayout *>(layout);
        if (QBoxLayout *inner = layoutHolding(item->layout(), w))
            return inner;
    }
    return nullptr;
}

void colour(QWidget *w, const QColor &background, const QColor &font)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::Button, background);
    p.setColor(QPalette::WindowText, font);
    p.setColor(QPalette::ButtonText, font);
    w->setAutoFillBackground(true);
    w->setPalette(p);
}
} // namespace

AlarmMessagePanel::AlarmMessagePanel(QWidget *window, QObject *parent) : QObject(parent), m_window(window) {}

void AlarmMessagePanel::install()
{
    if (!m_window || m_window->findChild<QWidget *>(PanelName))
        return;
    auto *grid = m_window->findChild<QTableView *>(QStringLiteral("DBGrid_Today"));
    QBoxLayout *box = grid && grid->parentWidget() ? layoutHolding(grid->parentWidget()->layout(), grid) : nullptr;
    if (!box)
        return;
    auto *panel = new QLabel(grid->parentWidget());
    panel->setObjectName(PanelName);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setFixedHeight(24);
    QFont f = panel->font();
    f.setBold(true);
    panel->setFont(f);
    box->insertWidget(box->indexOf(grid), panel);
    m_panel = nullptr;
    rest();
}

QWidget *AlarmMessagePanel::widget() const
{
    if (!m_panel && m_window) {
        m_panel = m_window->findChild<QWidget *>(PanelName);
        if (m_panel)
            m_panel->installEventFilter(const_cast<AlarmMessagePanel *>(this));
    }
    return m_panel;
}

// The panel itself when it has a text (a label, a button), else a label in it.
QWidget *AlarmMessagePanel::textHolder() const
{
    QWidget *panel = widget();
    if (!panel)
        return nullptr;
    if (panel->metaObject()->indexOfProperty("text") >= 0)
        return panel;
    if (auto *label = panel->findChild<QLabel *>(QStringLiteral("Label_MEssaggio")))
        return label;
    auto *label = new QLabel(panel);
    label->setObjectName(QStringLiteral("Label_MEssaggio"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!panel->layout())
        (new QVBoxLayout(panel))->setContentsMargins(4, 0, 4, 0);
    panel->layout()->addWidget(label);
    label->show();
    return label;
}

void AlarmMessagePanel::showAlarm(const QColor &background, const QColor &font)
{
    if (QWidget *panel = widget()) {
        colour(panel, background, font);
        panel->setCursor(Qt::PointingHandCursor);
    }
}

void AlarmMessagePanel::rest()
{
    setText(QString());
    if (QWidget *panel = widget()) {
        colour(panel, QApplication::palette().color(QPalette::Button), QColor(0, 0, 128));
        panel->setCursor(Qt::ArrowCursor);
    }
}

void AlarmMessagePanel::setText(const QString &text)
{
    m_text = text;
    if (QWidget *holder = textHolder())
        holder->setProperty("text", text);
}

bool AlarmMessagePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_panel && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        emit clicked();
    return QObject::eventFilter(watched, event);
}

} // namespace vk
