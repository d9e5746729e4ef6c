/*
 * Builds the sync box of the options page and drives the sync from it. showAccount fills the
 * fields and combos from the stored account and restarts the timer. "Connetti" runs discovery, and
 * its outcome refills the three collection combos; "Salva" writes the account and the chosen
 * collections, then reloads them. "Sincronizza ora", the timer and the window's first showing all
 * run the sync on the saved account. m_running is set when a discovery or sync job starts and is
 * cleared in its callback, and connecting and syncing both return early while it is set.
 */
#include "sync/ui/SyncPart.h"

#include "contacts/ContactLinks.h"
#include "platform/Clock.h"
#include "shell/AppState.h"
#include "shell/ui/Shell.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "sync/SyncJob.h"
#include "sync/SyncState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace vk {

namespace {

QComboBox *collectionCombo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The collection a combo shows: its URL in the item's data; for an address
// book, in the role after it, whether its server asks for vCard 4.0.
constexpr int Vcard4Role = Qt::UserRole + 1;

// Returns an empty string for an empty combo, whose current data is then invalid.
QString urlOf(const QComboBox *c) { return c->currentData().toString(); }

} // namespace

SyncPart::SyncPart(Shell &shell) : QObject(shell.dialogParent()), m_shell(shell)
{
    QGroupBox *box = shell.addOptionsBox(QStringLiteral("Sincronizzazione"), QStringLiteral("GroupBox_Sincronizzazione"), true);
    if (!box)
        return;
    auto *form = new QFormLayout(box);
    m_server = new QLineEdit(box);
    m_server->setObjectName(QStringLiteral("Edit_SyncServer"));
    m_server->setPlaceholderText(QStringLiteral("https://server.esempio.it/dav/"));
    m_user = new QLineEdit(box);
    m_user->setObjectName(QStringLiteral("Edit_SyncUser"));
    m_password = new QLineEdit(box);
    m_password->setObjectName(QStringLiteral("Edit_SyncPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("nel portachiavi"));
    m_http = new QCheckBox(QStringLiteral("Consenti http non cifrato\nverso altri computer"), box);
    m_http->setObjectName(QStringLiteral("CheckBox_SyncHttp"));
    m_connect = button(box, "Button_SyncConnect", QStringLiteral("Connetti"));
    m_trust = button(box, "Button_SyncTrust", QStringLiteral("Fidati del certificato"));
    // The trust button stays hidden until a connection fails on a certificate that can be trusted.
    m_trust->hide();
    auto *connectRow = new QHBoxLayout;
    connectRow->addWidget(m_connect);
    connectRow->addWidget(m_trust);
    connectRow->addStretch(1);
    m_calendar = collectionCombo(box, "Combo_SyncCalendar");
    m_tasks = collectionCombo(box, "Combo_SyncTasks");
    m_book = collectionCombo(box, "Combo_SyncBook");
    m_minutes = new QSpinBox(box);
    m_minutes->setObjectName(QStringLiteral("Spin_SyncMinutes"));
    // The range tops out at 1440 minutes, one day. The value 0 shows as "mai" and stops the timer.
    m_minutes->setRange(0, 1440);
    m_minutes->setSpecialValueText(QStringLiteral("mai"));
    m_minutes->setSuffix(QStringLiteral(" minuti"));
    m_atStart = new QCheckBox(QStringLiteral("All'avvio"), box);
    m_atStart->setObjectName(QStringLiteral("CheckBox_SyncStart"));
    m_whileLocked = new QCheckBox(QStringLiteral("Anche con il blocco attivo"), box);
    m_whileLocked->setObjectName(QStringLiteral("CheckBox_SyncLocked"));
    // The box shares the options page's right column: its rows stay
    // narrow enough for two columns in the smallest window.
    auto *autoRow = new QHBoxLayout;
    autoRow->addWidget(m_minutes);
    autoRow->addWidget(m_atStart);
    autoRow->addStretch(1);
    m_save = button(box, "Button_SyncSave", QStringLiteral("Salva"));
    m_now = button(box, "Button_SyncNow", QStringLiteral("Sincronizza ora"));
    auto *actions = new QHBoxLayout;
    actions->addWidget(m_save);
    actions->addWidget(m_now);
    actions->addStretch(1);
    m_status = new QLabel(box);
    m_status->setObjectName(QStringLiteral("Label_SyncState"));
    m_status->setWordWrap(true);
    m_result = new QLabel(box);
    m_result->setObjectName(QStringLiteral("Label_SyncResult"));
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);

    form->addRow(QStringLiteral("Server"), m_server);
    form->addRow(QStringLiteral("Utente"), m_user);
    form->addRow(QStringLiteral("Password"), m_password);
    form->addRow(m_http);
    form->addRow(QString(), connectRow);
    form->addRow(QStringLiteral("Calendario"), m_calendar);
    form->addRow(QStringLiteral("Cose da fare"), m_tasks);
    form->addRow(QStringLiteral("Rubrica"), m_book);
    form->addRow(QStringLiteral("Automatica ogni"), autoRow);
    form->addRow(QString(), m_whileLocked);
    form->addRow(QString(), actions);
    form->addRow(m_status);
    form->addRow(m_result);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &SyncPart::automatic);
    connect(m_connect, &QPushButton::clicked, this, &SyncPart::connectToServer);
    // Adopts the refused certificate's fingerprint and connects again at once. The fingerprint
    // reaches the stored account only when "Salva" is pressed.
    connect(m_trust, &QPushButton::clicked, this, [this] {
        m_fingerprint = m_refused;
        m_trust->hide();
        connectToServer();
    });
    connect(m_save, &QPushButton::clicked, this, &SyncPart::save);
    connect(m_now, &QPushButton::clicked, this, &SyncPart::syncNow);
    // Editing the server or the user by hand drops the trusted fingerprint, so another server's
    // certificate must be trusted anew. textEdited does not fire for the setText calls in
    // showAccount.
    for (QLineEdit *e : {m_server, m_user})
        connect(e, &QLineEdit::textEdited, this, [this] { m_fingerprint.clear(); });
    updateButtons();
}

void SyncPart::settingsLoaded() { showAccount(); }

void SyncPart::showAccount()
{
    // Without an open archive or a stored account, nothing in the box changes.
    Database *db = m_shell.state().database();
    if (!db)
        return;
    sync::SyncState state(*db);
    const std::optional<sync::Account> account = state.account();
    if (!account)
        return;
    m_server->setText(account->server);
    m_user->setText(account->user);
    m_http->setChecked(account->plainHttp);
    m_fingerprint = account->fingerprint;
    m_minutes->setValue(account->minutes);
    m_atStart->setChecked(account->atStart);
    m_whileLocked->setChecked(account->whileLocked);
    m_result->setText(account->lastTime.isEmpty() ? QString()
                                                  : QStringLiteral("Ultima: %1\n%2").arg(account->lastTime, account->lastResult));
    // The combos hold only the stored choices, so an account saved with one calendar shows one
    // item there. A collection stored as "AL" appears in both the calendar and the to-do combo.
    for (QComboBox *c : {m_calendar, m_tasks, m_book})
        c->clear();
    for (const sync::Collection &c : state.collections()) {
        if (c.sections.contains(QLatin1Char('A')))
            m_calendar->addItem(c.name, c.url);
        if (c.sections.contains(QLatin1Char('L')))
            m_tasks->addItem(c.name, c.url);
        if (c.sections.contains(QLatin1Char('C'))) {
            m_book->addItem(c.name, c.url);
            m_book->setItemData(m_book->count() - 1, c.vcard4, Vcard4Role);
        }
    }
    // For example, 15 minutes gives 900000 ms, and the maximum of 1440 gives 86400000, which fits
    // an int. Since save ends here too, saving restarts the count.
    m_timer->setInterval(account->minutes * 60 * 1000);
    if (account->minutes > 0)
        m_timer->start();
    else
        m_timer->stop();
    updateButtons();
}

void SyncPart::windowShown()
{
    Database *db = m_shell.state().database();
    if (!db)
        return;
    const std::optional<sync::Account> account = sync::SyncState(*db).account();
    // The sync at start goes through automatic, so it too is skipped in read-only mode and under
    // the lock unless that is allowed.
    if (account && account->atStart)
        automatic();
}

void SyncPart::readOnlyChanged(bool) { updateButtons(); }

void SyncPart::updateButtons()
{
    const bool idle = !m_running;
    const bool writable = !m_shell.readOnly();
    m_connect->setEnabled(idle);
    // Saving needs a calendar and an address book, while the to-do combo may be empty.
    // "Sincronizza ora" only checks that the server field has text, although the sync itself uses
    // the stored server.
    m_save->setEnabled(idle && writable && m_calendar->count() > 0 && m_book->count() > 0);
    m_now->setEnabled(idle && writable && !m_server->text().isEmpty());
}

void SyncPart::setStatus(const QString &text) { m_status->setText(text); }

// Collects the job's input from the fields as they stand: the password as typed (possibly empty),
// the fingerprint currently trusted, and today, the advance days and the pictures folder from the
// application state.
sync::JobRequest SyncPart::request() const
{
    sync::JobRequest r;
    const AppState &state = m_shell.state();
    if (Database *db = state.database())
        r.archivePath = db->filePath();
    r.server = m_server->text().trimmed();
    r.credentials = {m_user->text().trimmed(), m_password->text()};
    r.trust = {m_fingerprint, m_http->isChecked()};
    r.options.today = state.clock().today();
    r.options.advanceDays = state.settings().futuroDays;
    r.options.picsFolder = contactlinks::picsFolder(state.programFolder);
    return r;
}

void SyncPart::connectToServer()
{
    if (m_running)
        return;
    m_running = true;
    updateButtons();
    setStatus(QStringLiteral("Connessione a %1...").arg(m_server->text().trimmed()));
    // The outcome comes back through discovered, which clears m_running.
    sync::startDiscovery(request(), this, [this](const sync::JobOutcome &o) { discovered(o); });
}

void SyncPart::discovered(const sync::JobOutcome &o)
{
    m_running = false;
    if (!o.ok) {
        setStatus(o.message);
        // An empty refused fingerprint hides the trust button, because there is no certificate to
        // adopt.
        m_refused = o.refusedFingerprint;
        m_trust->setVisible(!m_refused.isEmpty());
        updateButtons();
        emit finished(false);
        return;
    }
    // The current URLs are read before the combos are cleared, so a reconnection keeps the user's
    // choices wherever the server still lists them. Otherwise each combo falls on its first item.
    const QString calendar = urlOf(m_calendar), tasks = urlOf(m_tasks), book = urlOf(m_book);
    for (QComboBox *c : {m_calendar, m_tasks, m_book})
        c->clear();
    for (const sync::RemoteCollection &c : o.collections) {
        const QString url = c.url.toString();
        // An address book goes only to the book combo. A calendar holding both events and to-dos
        // lands in both of the other combos.
        if (c.addressBook) {
            m_book->addItem(c.name, url);
            m_book->setItemData(m_book->count() - 1, c.vcard4, Vcard4Role);
            continue;
        }
        if (c.holds(QStringLiteral("VEVENT")))
            m_calendar->addItem(c.name, url);
        if (c.holds(QStringLiteral("VTODO")))
            m_tasks->addItem(c.name, url);
    }
    for (auto [combo, url] : {std::pair{m_calendar, calendar}, std::pair{m_tasks, tasks}, std::pair{m_book, book}})
        if (const int i = combo->findData(url); i >= 0)
            combo->setCurrentIndex(i);
    setStatus(o.collections.isEmpty() ? QStringLiteral("Connesso: il server non ha raccolte, creale da lì")
                                      : QStringLiteral("Connesso: scegli le raccolte e salva"));
    updateButtons();
    emit finished(true);
}

void SyncPart::save()
{
    Database *db = m_shell.state().database();
    if (!db || m_shell.readOnly() || m_calendar->count() == 0 || m_book->count() == 0)
        return;
    sync::SyncState state(*db);
    // Starting from the stored account keeps its last result and time, which no field of the box
    // edits.
    sync::Account account = state.account().value_or(sync::Account{});
    account.server = m_server->text().trimmed();
    account.user = m_user->text().trimmed();
    account.fingerprint = m_fingerprint;
    account.plainHttp = m_http->isChecked();
    account.minutes = m_minutes->value();
    account.atStart = m_atStart->isChecked();
    account.whileLocked = m_whileLocked->isChecked();
    QList<sync::Collection> chosen;
    const QString calendar = urlOf(m_calendar);
    // Without a to-do collection, the to-dos go to the calendar. The same URL chosen in both
    // combos is stored as one collection with sections "AL" rather than as two rows.
    const QString tasks = m_tasks->count() ? urlOf(m_tasks) : calendar;
    if (tasks == calendar) {
        chosen << sync::Collection{0, calendar, m_calendar->currentText(), QStringLiteral("AL"), {}, {}};
    } else {
        chosen << sync::Collection{0, calendar, m_calendar->currentText(), QStringLiteral("A"), {}, {}};
        chosen << sync::Collection{0, tasks, m_tasks->currentText(), QStringLiteral("L"), {}, {}};
    }
    // Members in order: code, url, name, sections, token, ctag and vcard4. The address book's
    // vCard 4.0 flag comes from the role the discovery stored.
    chosen << sync::Collection{0, urlOf(m_book), m_book->currentText(), QStringLiteral("C"), {}, {},
                               m_book->currentData(Vcard4Role).toBool()};
    state.saveAccount(account);
    state.saveCollections(chosen);
    setStatus(QStringLiteral("Impostazioni salvate"));
    // The password is handed to its job only when typed, and that job reports only a failure.
    if (!m_password->text().isEmpty())
        sync::startSavePassword(request(), this, [this](const sync::JobOutcome &o) {
            if (!o.ok)
                setStatus(o.message);
        });
    // Reloads what was just written, which also sets the timer to the new interval.
    showAccount();
}

void SyncPart::automatic()
{
    const AppState &state = m_shell.state();
    Database *db = state.database();
    if (!db || m_running || m_shell.readOnly())
        return;
    const std::optional<sync::Account> account = sync::SyncState(*db).account();
    // A locked screen stops the automatic sync unless the account allows syncing while locked.
    if (!account || (state.flags.screenLocked && !account->whileLocked))
        return;
    syncNow();
}

void SyncPart::syncNow()
{
    Database *db = m_shell.state().database();
    if (!db || m_running || m_shell.readOnly())
        return;
    const std::optional<sync::Account> account = sync::SyncState(*db).account();
    if (!account) {
        setStatus(QStringLiteral("Connetti e salva prima di sincronizzare"));
        return;
    }
    sync::JobRequest r = request();
    // The server, user and trust come from the saved account, so unsaved edits in the box are
    // ignored. Only the password still comes from the field.
    r.server = account->server;
    r.credentials.user = account->user;
    r.trust = {account->fingerprint, account->plainHttp};
    m_running = true;
    updateButtons();
    setStatus(QStringLiteral("Sincronizzazione in corso..."));
    sync::startSync(r, this, [this](const sync::JobOutcome &o) { synced(o); });
}

void SyncPart::synced(const sync::JobOutcome &o)
{
    m_running = false;
    setStatus(o.ok ? QStringLiteral("Sincronizzazione riuscita") : QStringLiteral("Sincronizzazione non riuscita: ") + o.message);
    // On success, reloading shows the new last result and time that the sync recorded.
    if (o.ok)
        showAccount();
    updateButtons();
    emit finished(o.ok);
}

} // namespace vk
