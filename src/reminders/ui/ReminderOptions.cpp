/*
 * Builds the reminder controls inside two group boxes handed in by the caller and turns their
 * clicks into signals. It stores nothing itself. The alarm box is a six-row grid: the time check
 * with its separate caption, the show-window and sound checks, three sound buttons, the sound name
 * label and the am/pm check. The advance box holds its own check, a day-count spin box and a
 * check-now button. show() loads stored values with m_showing set, so the day count is not
 * reported back as a change. An event filter lets the caption act as its check box and restores
 * the sound label's tooltip.
 */
#include "reminders/ui/ReminderOptions.h"

#include "reminders/AlarmSoundChoice.h"
#include "reminders/ReminderTexts.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>
#include "platform/ui/ToolButtons.h"

#include <QToolButton>

namespace vk {

namespace {
QToolButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    return toolButton(parent, QString::fromLatin1(name), QString(), hint, caption);
}

QCheckBox *check(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setToolTip(hint);
    return c;
}

void setTextColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}
} // namespace

ReminderOptions::ReminderOptions(QGroupBox *alarmBox, QGroupBox *advanceBox, QObject *parent)
    : QObject(parent)
{
    auto *grid = new QGridLayout(alarmBox);
    auto *timeRow = new QHBoxLayout;
    // The check has no caption of its own. Its caption is the separate label below, which
    // setTimeLabelRed can colour alone.
    m_timeCheck = check(alarmBox, "CheckBox_TimeCheck", QString(), QStringLiteral("Ti avvertirò all'ora dell'impegno"));
    m_timeLabel = new QLabel(QStringLiteral("Allarme a tempo"), alarmBox);
    m_timeLabel->setObjectName(QStringLiteral("Label_TimeCheck"));
    m_timeLabel->setToolTip(m_timeCheck->toolTip());
    // Clicks on the caption are handled in eventFilter.
    m_timeLabel->installEventFilter(this);
    timeRow->addWidget(m_timeCheck);
    timeRow->addWidget(m_timeLabel, 1);
    grid->addLayout(timeRow, 0, 0);
    m_visivo = check(alarmBox, "CheckBox_Visivo", QStringLiteral("Mostra organizer"),
                     QStringLiteral("Balzerò in primo piano al momento dell'impegno"));
    grid->addWidget(m_visivo, 1, 0);
    m_soundOn = check(alarmBox, "CheckBox_Soundon", QStringLiteral("Allarme sonoro"),
                      QStringLiteral("Ti avvertirò con un suono"));
    grid->addWidget(m_soundOn, 2, 0);

    auto *sound = new QHBoxLayout;
    m_change = button(alarmBox, "SpeedButtonSound", QStringLiteral("Cambia"),
                      QStringLiteral("Serve ad indicami il file wav da eseguire come allarme"));
    m_test = button(alarmBox, "SpeedButtonCambiaSuono", QStringLiteral("Prova suono"),
                    QStringLiteral("Farò suonare l'allarme selezionato per provarlo"));
    m_winSound = button(alarmBox, "SpeedButtonWinSound", QStringLiteral("Suono Windows"),
                        QStringLiteral("Imposterò come allarme lo stesso suono dell'evento posta in arrivo di Windows"));
    sound->addWidget(m_change);
    sound->addWidget(m_test);
    sound->addWidget(m_winSound);
    sound->addStretch(1);
    grid->addLayout(sound, 3, 0);
    m_soundName = new QLabel(alarmBox);
    m_soundName->setObjectName(QStringLiteral("Label_SoundName"));
    // Tracking makes MouseMove arrive with no button held, which eventFilter uses to reset the
    // tooltip.
    m_soundName->setMouseTracking(true);
    m_soundName->installEventFilter(this);
    grid->addWidget(m_soundName, 4, 0);
    m_ampm = check(alarmBox, "CheckBoxAmPm", QStringLiteral("Orologio Am/Pm"),
                   QStringLiteral("L'orologio della barra del titolo mostra le ore con am/pm"));
    grid->addWidget(m_ampm, 5, 0);

    auto *adv = new QGridLayout(advanceBox);
    m_futuro = check(advanceBox, "CheckBoxFuturo", QStringLiteral("Notifica impegni importanti"),
                     QStringLiteral("All'avvio ti segnalerò gli impegni più importanti dei prossimi giorni"));
    adv->addWidget(m_futuro, 0, 0, 1, 2);
    auto *daysLabel = new QLabel(QStringLiteral("Giorni di preavviso"), advanceBox);
    daysLabel->setObjectName(QStringLiteral("Label_Futuro"));
    m_days = new QSpinBox(advanceBox);
    m_days->setObjectName(QStringLiteral("SpinEditFuturo"));
    m_days->setToolTip(QStringLiteral("Scegli quanti giorni prima vuoi essere avvertito"));
    daysLabel->setToolTip(m_days->toolTip());
    daysLabel->setBuddy(m_days);
    // Three digits may be typed; a value above the maximum becomes the maximum.
    m_days->setRange(remindertext::MinAdvanceDays, 999);
    m_days->setValue(remindertext::DefaultAdvanceDays);
    adv->addWidget(daysLabel, 1, 0);
    adv->addWidget(m_days, 1, 1, Qt::AlignLeft);
    m_anticipo = button(advanceBox, "SpeedButtonAnticipo", QStringLiteral("Controlla impegni importanti"),
                        QStringLiteral("Controlla adesso la presenza di impegni importanti"));
    adv->addWidget(m_anticipo, 2, 0, 1, 2, Qt::AlignLeft);

    // The checks are connected through clicked, not toggled. The setChecked calls in show()
    // therefore emit nothing.
    connect(m_timeCheck, &QCheckBox::clicked, this, &ReminderOptions::timeCheckClicked);
    connect(m_visivo, &QCheckBox::clicked, this, &ReminderOptions::showWindowClicked);
    connect(m_ampm, &QCheckBox::clicked, this, &ReminderOptions::ampmClicked);
    // The sound buttons are enabled or disabled before the click is reported.
    connect(m_soundOn, &QCheckBox::clicked, this, [this](bool on) {
        enableSoundControls(on);
        emit soundOnClicked(on);
    });
    connect(m_change, &QToolButton::clicked, this, &ReminderOptions::changeSoundClicked);
    connect(m_test, &QToolButton::clicked, this, &ReminderOptions::testSoundClicked);
    connect(m_winSound, &QToolButton::clicked, this, &ReminderOptions::desktopSoundClicked);
    connect(m_futuro, &QCheckBox::clicked, this, [this](bool on) {
        enableAdvanceControls(on);
        emit advanceOnClicked(on);
    });
    // valueChanged also fires on programmatic setValue. Typing 500 calls setValue(366), which
    // re-enters with 366; that second call reports the change and the first one stops.
    connect(m_days, &QSpinBox::valueChanged, this, [this](int v) {
        if (v > remindertext::MaxAdvanceDays) {
            m_days->setValue(remindertext::MaxAdvanceDays);   // reports again
            return;
        }
        // Values loaded by show() are not reported as user changes.
        if (!m_showing)
            emit advanceDaysChanged(v);
    });
    connect(m_anticipo, &QToolButton::clicked, this, &ReminderOptions::advanceCheckClicked);
}

void ReminderOptions::show(const ReminderSettings &s)
{
    m_showing = true;
    m_timeCheck->setChecked(s.timeCheck);
    m_visivo->setChecked(s.showWindow);
    m_soundOn->setChecked(s.soundOn);
    m_ampm->setChecked(s.ampm);
    // setChecked emits no clicked, so the enabled states are set here to match the stored values.
    enableSoundControls(s.soundOn);
    m_futuro->setChecked(s.advanceOn);
    // A stored value outside 1 to 366 is shown within the range. The spin box itself would accept
    // up to 999.
    m_days->setValue(remindertext::clampAdvanceDays(s.advanceDays));
    enableAdvanceControls(s.advanceOn);
    m_showing = false;
}

void ReminderOptions::showSound(const AlarmSoundChoice &choice)
{
    m_soundName->setText(choice.labelText());
    // The normal colour is taken from the parent box, so a label that was red returns to the box's
    // own text colour.
    setTextColour(m_soundName, choice.labelInRed() ? QColor(Qt::red)
                                                   : m_soundName->parentWidget()->palette().color(QPalette::WindowText));
    // Kept aside so that eventFilter can put the tip back on mouse moves.
    m_soundHint = choice.labelHint();
    m_soundName->setToolTip(m_soundHint);
}

void ReminderOptions::setTimeLabelRed(bool red)
{
    // The state is remembered so the blink timer can toggle it through timeLabelRed.
    m_timeRed = red;
    setTextColour(m_timeLabel, red ? QColor(Qt::red)
                                   : m_timeLabel->parentWidget()->palette().color(QPalette::WindowText));
}

void ReminderOptions::enableSoundControls(bool on)
{
    // The sound name label is disabled together with the three sound buttons.
    for (QWidget *w : {static_cast<QWidget *>(m_change), static_cast<QWidget *>(m_test),
                       static_cast<QWidget *>(m_winSound), static_cast<QWidget *>(m_soundName)})
        w->setEnabled(on);
}

void ReminderOptions::enableAdvanceControls(bool on)
{
    m_days->setEnabled(on);
    m_anticipo->setEnabled(on);
}

bool ReminderOptions::eventFilter(QObject *watched, QEvent *event)
{
    // A click on the caption of "Allarme a tempo" works as on its box.
    if (event->type() == QEvent::MouseButtonRelease && watched == m_timeLabel
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_timeCheck->isEnabled()) {
        m_timeCheck->click();
        return true;
    }
    // The tooltip is set again on each move. The event is passed on.
    if (event->type() == QEvent::MouseMove && watched == m_soundName)
        m_soundName->setToolTip(m_soundHint);
    return QObject::eventFilter(watched, event);
}

} // namespace vk
