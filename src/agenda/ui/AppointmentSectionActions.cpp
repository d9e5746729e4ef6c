// The row actions of an appointment section: the dialogs, delete,
// duplicate, the deposit, and the requests of the day agenda.

#include "agenda/ui/AppointmentSection.h"

#include "agenda/AgendaModel.h"
#include "agenda/AgendaRequests.h"
#include "agenda/AppointmentStore.h"
#include "agenda/DeleteQuestion.h"
#include "agenda/SectionModel.h"
#include "agenda/ui/AppointmentForms.h"
#include "agenda/ui/ArcShotForm.h"
#include "agenda/ui/TodaySection.h"
#include "app/ui/MainWindow.h"
#include "platform/ui/Messages.h"
#include "store/DbError.h"
#include "store/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

namespace vk {

namespace {
std::function<void(AppointmentDialog *)> &dialogHook()
{
    static std::function<void(AppointmentDialog *)> hook;
    return hook;
}
} // namespace

void AppointmentSection::setDialogHook(std::function<void(AppointmentDialog *)> hook)
{
    dialogHook() = std::move(hook);
}

bool AppointmentSection::editingAllowed() const
{
    // Read-only mode removes the section's toolbar.
    return !m_toolbar->isHidden();
}

DialogContext AppointmentSection::dialogContext() const
{
    return DialogContext::fromState(state(), m_kind);
}

int AppointmentSection::runDialog(AppointmentDialog *dialog)
{
    const int previous = state().currentSection();
    state().setCurrentSection(index()); // the dialog wears this section's colour
    connect(dialog, &AppointmentDialog::saved, this, [this] {
        reload();
        fitColumns();
    });
    if (dialogHook())
        dialogHook()(dialog);
    else
        dialog->exec();
    const int saved = dialog->savedCount();
    delete dialog;
    if (state().currentSection() == index())
        state().setCurrentSection(previous);
    relayout();
    if (MainWindow *w = MainWindow::instance())
        w->pageControlMenuChange();
    return saved;
}

void AppointmentSection::openAdd(const QDate &date, const QString &contactName)
{
    if (!editingAllowed())
        return;
    DialogContext ctx = dialogContext();
    if (date.isValid())
        ctx.agendaDate = date;
    ctx.contactName = contactName;
    runDialog(createAppointmentForm(m_kind, AppointmentDialog::Mode::Add, ctx, 0, window()));
}

void AppointmentSection::openModify(bool atNote)
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    const qint64 key = currentKey();
    DialogContext ctx = dialogContext();
    ctx.openAtNote = atNote;
    auto *dialog = createAppointmentForm(m_kind, AppointmentDialog::Mode::Modify, ctx, key, window());
    if (!dialog->isLoaded()) {
        delete dialog;
        reload();
        return;
    }
    // The list was read again (or, for birthdays, always): back on the row.
    if (runDialog(dialog) > 0 || m_kind == Kind::Yearly)
        selectRow(row);
}

void AppointmentSection::deleteCurrent()
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    const qint64 key = currentKey();
    const QString description = m_model->list().text(row, QStringLiteral("id"));
    if (!Messages::question(deletequestion::text(description), this))
        return;
    try {
        AppointmentStore(*state().database()).remove(key);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    reload();
    selectRow(qMin(row, m_model->rowCount() - 1));
    relayout();
}

void AppointmentSection::duplicateCurrent()
{
    if (!editingAllowed() || currentRow() < 0)
        return;
    const int row = currentRow();
    try {
        const auto copy = AppointmentStore(*state().database()).duplicate(currentKey());
        if (copy.outcome == AppointmentStore::DuplicateOutcome::LinkedToContact) {
            Messages::information(AppointmentStore::linkedToContactMessage(), this);
            return;
        }
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    reload();
    selectRow(row);
    relayout();
}

bool AppointmentSection::showAppointment(qint64 codimp)
{
    {
        const QSignalBlocker b1(m_find), b2(m_findKind);
        m_find->clear();
        m_findKind->setCurrentIndex(0);
        if (m_period) {
            const QSignalBlocker b3(m_period);
            m_period->setChecked(false);
            for (QWidget *w : m_periodWidgets)
                w->setEnabled(false);
        }
        if (m_month) {
            const QSignalBlocker b4(m_month);
            m_month->setCurrentIndex(12);
        }
        if (m_weekday) {
            const QSignalBlocker b5(m_weekday);
            m_weekday->setCurrentIndex(7);
        }
    }
    reload();
    const int row = m_model->list().rowOfKey(codimp);
    // Not in the list: the walk stops on its last row.
    selectRow(row < 0 ? m_model->rowCount() - 1 : row);
    return row >= 0;
}

void AppointmentSection::openDeposit()
{
    QDate from, to;
    if (m_period && m_period->isChecked()) {
        from = m_periodFrom->date();
        to = m_periodTo->date();
    }
    TArcShotForm form(*state().database(), from, to, window());
    connect(&form, &TArcShotForm::moved, this, [this] {
        reload();
        fitColumns();
    });
    form.exec();
}

void AppointmentSection::openAttachmentMenu()
{
    // The attachment menu belongs to the day agenda: move the agenda to the
    // appointment's date, select it there and open the agenda's menu here.
    MainWindow *w = MainWindow::instance();
    auto *today = w ? qobject_cast<TodaySection *>(w->section(SecToday)) : nullptr;
    const int row = currentRow();
    if (!today || row < 0)
        return;
    SectionList &list = m_model->list();
    const qint64 key = list.key(row);
    if (list.text(row, QStringLiteral("sospeso")) == QLatin1String("Y"))
        if (auto *suspended = today->findChild<QCheckBox *>(QStringLiteral("CheckBox_Visualizza_Sospesi"));
            suspended && !suspended->isChecked())
            suspended->click();
    const QDate date = Query::toDate(list.value(row, QStringLiteral("datefull")));
    if (date.isValid())
        today->goToDate(date);
    else
        today->refreshAgenda();
    const int found = today->model()->rowOfKey(key);
    today->selectRow(found >= 0 ? found : today->model()->rowCount() - 1);
    today->attachmentMenu()->exec(m_attach->mapToGlobal(QPoint(0, m_attach->height())));
}

void AppointmentSection::connectAgenda()
{
    AgendaRequests &req = AgendaRequests::instance();
    const QChar flag = kindInfo(m_kind).flag;
    connect(&req, &AgendaRequests::addRequested, this, [this, flag](QChar kind, const QDate &date) {
        if (kind == flag)
            openAdd(date);
    });
    connect(&req, &AgendaRequests::modifyRequested, this, [this, flag](qint64 codimp, QChar kind, bool atNote) {
        if (kind == flag && showAppointment(codimp))
            openModify(atNote);
    });
    connect(&req, &AgendaRequests::followRequested, this, [this, flag](qint64 codimp, QChar kind) {
        if (kind != flag)
            return;
        showAppointment(codimp);
        if (MainWindow *w = MainWindow::instance())
            w->setActiveSection(index());
    });
    auto reloadKeepingRow = [this, flag](qint64, QChar kind) {
        if (kind != flag)
            return;
        const int row = currentRow();
        reload();
        selectRow(row);
    };
    connect(&req, &AgendaRequests::appointmentDeleted, this, reloadKeepingRow);
    connect(&req, &AgendaRequests::doneToggled, this, reloadKeepingRow);
    connect(&req, &AgendaRequests::refreshAllRequested, this, &AppointmentSection::reload);
    if (m_kind == Kind::OneShot)
        connect(&req, &AgendaRequests::insertRequested, this, [this](QChar kind) {
            if (kind == QLatin1Char('D'))
                openDeposit();
        });
}

} // namespace vk
