/*
 * Builds the deposit form: an explanation, counters of the one-shot appointments in use and
 * deposited, the period pickers and the move buttons. Each move button goes through run(), which
 * opens a Deposit on the database and performs the move. run() shows any DbError, then emits
 * moved() and recounts. count() reads the totals again and enables each button only when there are
 * rows it could move. The constructor fills the period from the caller, or from the earliest
 * one-shot appointment to today, and then counts once.
 */
#include "agenda/ui/DepositDialog.h"

#include "agenda/Deposit.h"
#include "shell/ui/FocusHighlight.h"
#include "platform/Regional.h"
#include "platform/ui/Messages.h"
#include "store/DbError.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vk {

namespace {
// A date field with a calendar popup in the regional locale's short date format; both ends of the
// period are built this way.
QDateEdit *picker(QWidget *parent, const QString &name, const Regional &regional)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setLocale(regional.locale());
    d->setDisplayFormat(regional.locale().dateFormat(QLocale::ShortFormat));
    return d;
}
} // namespace

DepositDialog::DepositDialog(Database &db, const QDate &today, const QDate &from, const QDate &to, QWidget *parent,
                             const QColor &inUseColour)
    : Dialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("TArcShotForm"));
    setTitle(QStringLiteral("Deposito impegni giornalieri"));
    auto *v = static_cast<QVBoxLayout *>(body()->layout());

    auto *explain = new QPlainTextEdit(body());
    explain->setObjectName(QStringLiteral("Memo_Spiegazione"));
    explain->setReadOnly(true);
    explain->setFocusPolicy(Qt::NoFocus);
    explain->setPlainText(QStringLiteral(
        "Migliora le mie prestazioni diminuendo il mio carico di lavoro! Seleziona un arco di tempo tramite i 2 "
        "calendari sottostanti e poi clicca su \"Deposita\" per trasferire i giornalieri compresi nell'arco di "
        "tempo nel deposito, oppure clicca su \"Preleva\" per riportare i giornalieri del periodo selezionato "
        "nuovamente tra gli impegni che devo gestire."));
    // The size comes from the font metrics, seven lines high and about 62 'x' wide, so it follows
    // the font's scale.
    explain->setFixedHeight(explain->fontMetrics().lineSpacing() * 7 + 14);
    explain->setMinimumWidth(explain->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 62);
    v->addWidget(explain);

    auto *counters = new QGridLayout;
    // Bold labels for the numbers; count() fills in their text.
    auto number = [this](const QString &name) {
        auto *l = new QLabel(body());
        l->setObjectName(name);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    auto *inUseCaption = new QLabel(QStringLiteral("In uso"), body());
    inUseCaption->setObjectName(QStringLiteral("Label_InUso"));
    m_inUse = number(QStringLiteral("Label_giornalieri"));
    // "In uso" in the one-shot colour.
    for (QLabel *l : {inUseCaption, m_inUse}) {
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, inUseColour);
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        l->setMargin(3);
    }
    m_deposited = number(QStringLiteral("Label_Archiviati"));
    m_total = number(QStringLiteral("Label_Totale"));
    counters->addWidget(inUseCaption, 0, 0);
    counters->addWidget(m_inUse, 0, 1);
    counters->addWidget(new QLabel(QStringLiteral("Depositati"), body()), 1, 0);
    counters->addWidget(m_deposited, 1, 1);
    // The total spans both columns; the empty column 2 stretches, so the counters stay packed to
    // the left.
    counters->addWidget(m_total, 2, 0, 1, 2);
    counters->setColumnStretch(2, 1);
    v->addLayout(counters);

    auto *period = new QGroupBox(QStringLiteral("  Periodo da movimentare  "), body());
    auto *ph = new QHBoxLayout(period);
    m_from = picker(period, QStringLiteral("DateTimePicker1"), regional());
    m_to = picker(period, QStringLiteral("DateTimePicker2"), regional());
    ph->addWidget(new QLabel(QStringLiteral("Dal"), period));
    ph->addWidget(m_from);
    ph->addWidget(new QLabel(QStringLiteral("al"), period));
    ph->addWidget(m_to);
    ph->addStretch(1);
    v->addWidget(period);
    // Parented to the dialog, so it lives as long as the two pickers it watches.
    auto *highlight = new FocusHighlight(this);
    highlight->watch(m_from);
    highlight->watch(m_to);

    addHintButton(QStringLiteral("Questo modulo permette di velocizzare il programma archiviando alcuni impegni giornalieri."),
                  QStringLiteral("SpeedButtonSpiegazioneImpegno"))
        ->setToolTip(QStringLiteral("Suggerimento"));
    m_deposit = addButton(QStringLiteral("Deposita"), QStringLiteral("export"), QStringLiteral("Btn_Deposita"));
    m_fetch = addButton(QStringLiteral("Preleva"), QStringLiteral("import"), QStringLiteral("Btn_Preleva"));
    m_fetchAll = addButton(QStringLiteral("Preleva tutti"), QStringLiteral("import"), QStringLiteral("Btn_Preleva_Tutti"));
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButton2"));
    connect(m_deposit, &QToolButton::clicked, this, &DepositDialog::depositPeriod);
    connect(m_fetch, &QToolButton::clicked, this, &DepositDialog::fetchPeriod);
    connect(m_fetchAll, &QToolButton::clicked, this, &DepositDialog::fetchAll);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // The caller's period is used only when both ends are valid; if either end is invalid, both
    // are ignored. The period then ends today and starts at the date Deposit::earliestOneShot
    // gives for today. If that call fails, the error is swallowed and the period starts today as
    // well.
    if (from.isValid() && to.isValid()) {
        m_from->setDate(from);
        m_to->setDate(to);
    } else {
        m_to->setDate(today);
        QDate earliest = today;
        try {
            earliest = Deposit(m_db).earliestOneShot(today);
        } catch (const DbError &) {
        }
        m_from->setDate(earliest);
    }
    count();
}

void DepositDialog::count()
{
    // If counts() throws, the error is shown and c keeps its default-constructed values, which are
    // then displayed.
    Deposit::Counts c;
    try {
        c = Deposit(m_db).counts();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    m_deposited->setText(QString::number(c.deposited));
    m_inUse->setText(QString::number(c.inUse));
    m_total->setText(QStringLiteral("Totale: %1").arg(c.total()));
    // Preleva and Preleva tutti need deposited rows, and Deposita needs rows in use: with 0
    // deposited, only Deposita can be clicked, and only when some rows are in use.
    m_fetch->setEnabled(c.deposited > 0);
    m_fetchAll->setEnabled(c.deposited > 0);
    m_deposit->setEnabled(c.inUse > 0);
}

// Takes any callable that receives a Deposit. moved() is emitted and the counters are read again
// even when the move threw, so the caller reloads after every attempt.
template <typename Move>
void DepositDialog::run(Move move)
{
    try {
        Deposit d(m_db);
        move(d);
    } catch (const DbError &e) {
        // The move ran in one transaction: both tables are as before.
        Messages::error(e.message(), this);
    }
    emit moved();
    count();
}

void DepositDialog::depositPeriod()
{
    // The period is read from the pickers at click time; no check is made here that from comes
    // before to.
    run([this](Deposit &d) { d.deposit(m_from->date(), m_to->date()); });
}

void DepositDialog::fetchPeriod()
{
    run([this](Deposit &d) { d.fetch(m_from->date(), m_to->date()); });
}

void DepositDialog::fetchAll()
{
    run([](Deposit &d) { d.fetchAll(); });
}

void DepositDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    Dialog::keyPressEvent(event);
}

} // namespace vk
