/*
 * A frame laid over its parent window that starts hidden and comes up through cover(). A
 * fixed-width light card holds a lock picture, a prompt, the password field with its mask box and
 * an optional read-only button. Every keystroke leaves as typed(text) and the read-only click as
 * readOnlyChosen(). The frame and the card drag the window through a WindowDrag that refuses while
 * the window is maximized.
 */
#include "app/ui/LockScreen.h"

#include "app/ui/PasswordField.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/WindowDrag.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

LockScreen::LockScreen(QWidget *window) : QFrame(window)
{
    setObjectName(QStringLiteral("Panel_PSW"));
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    // Stretches of 1 above and 2 below put the card a third of the way down the free height rather
    // than centred.
    outer->addStretch(1);

    // The card in the middle holds the controls; everything around it is
    // panel that drags the window.
    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("Panel_PSW_Card"));
    card->setFrameShape(QFrame::StyledPanel);
    card->setAutoFillBackground(true);
    card->setFixedWidth(340);
    // The card keeps its own light look whatever the section colour.
    QPalette cp = card->palette();
    cp.setColor(QPalette::Window, QColor(250, 250, 250));
    cp.setColor(QPalette::WindowText, Qt::black);
    card->setPalette(cp);
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(24, 18, 24, 18);
    v->setSpacing(10);
    auto *picture = new QLabel(card);
    picture->setPixmap(icons::get(QStringLiteral("lock")).pixmap(32, 32));
    picture->setAlignment(Qt::AlignHCenter);
    v->addWidget(picture);
    m_label = new QLabel(QStringLiteral("Inserisci la password"), card);
    m_label->setObjectName(QStringLiteral("Label_InsPsw"));
    m_label->setAlignment(Qt::AlignHCenter);
    QFont f = m_label->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    m_label->setFont(f);
    v->addWidget(m_label);
    m_field = new QLineEdit(card);
    m_field->setObjectName(QStringLiteral("Edit_PSW"));
    m_mask = new QCheckBox(card);
    m_mask->setObjectName(QStringLiteral("CheckBox_PSW"));
    makePasswordField(m_field, m_mask);
    v->addWidget(m_field);
    v->addWidget(m_mask);
    m_readOnly = toolButton(card, QStringLiteral("SpeedButton_SolaLettura"), QStringLiteral("visible"),
                            QStringLiteral("Accedi in modalità di sola lettura"), QStringLiteral("Sola lettura"));
    v->addWidget(m_readOnly, 0, Qt::AlignHCenter);

    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(2);

    m_drag = new WindowDrag(window);
    m_drag->allowed = [window] { return !window->isMaximized(); };
    m_drag->watch(this);
    m_drag->watch(card);

    connect(m_field, &QLineEdit::textChanged, this, &LockScreen::typed);
    connect(m_readOnly, &QToolButton::clicked, this, &LockScreen::readOnlyChosen);
    hide();
}

void LockScreen::fitWindow()
{
    // Covers the parent's whole rectangle, so it has to run again after each resize of the parent.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
}

void LockScreen::cover(bool offerReadOnly)
{
    m_readOnly->setVisible(offerReadOnly);
    fitWindow();
    show();
    // raise() puts the frame above the parent's other children.
    raise();
    m_field->setFocus(Qt::OtherFocusReason);
}

void LockScreen::uncover()
{
    hide();
    // Clearing emits textChanged, so typed is sent once more with an empty text after the frame is
    // hidden.
    m_field->clear();
}

void LockScreen::setColours(const QColor &section, const QColor &font)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, section);
    p.setColor(QPalette::WindowText, font);
    setPalette(p);
    QPalette fp = m_field->palette();
    // The field takes the section colour as its background, matching the frame around the card.
    fp.setColor(QPalette::Base, section);
    fp.setColor(QPalette::Text, font);
    m_field->setPalette(fp);
}

} // namespace vk
