/*
 * A two-step contact import wizard held in a QStackedWidget. Step one picks a file and a
 * separator, reads the file through contactimport::readFile and shows a preview. Step two maps
 * each of the 11 contact columns to up to three file fields, sets the options and runs
 * contactimport::importFile with a progress callback. m_file holds the file last read, and every
 * reload refills the preview and all mapping slots from it. During an import, m_running and m_stop
 * let Esc stop between batches, and m_lastImported makes a second import of the same path ask
 * first.
 */
#include "contacts/ui/ImportContactDialog.h"

#include "platform/ui/Choosers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "shell/ui/ErrorBoundary.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

namespace vk {

namespace {
// The captions of the mapping table, one per contact column.
const QStringList Captions{"Nome", "Società",   "Telefono",  "Cellulare", "Skype", "Fax",
                           "E-mail", "Web",     "Indirizzo", "Note",      "Gruppo"};
// The object names of the slots: [column][slot].
const char *const SlotNames[11][3] = {
    {"ComboBox_ragsoc", "ComboBox_cognome", "ComboBox_soprannome"},
    {"ComboBox_company", "ComboBox_company2", "ComboBox_company3"},
    {"ComboBox_tel", "ComboBox_tel2", "ComboBox_tel3"},
    {"ComboBox_mobile", "ComboBox_mobile2", "ComboBox_mobile3"},
    {"ComboBox_skype", "ComboBox_skype2", "ComboBox_skype3"},
    {"ComboBox_fax", "ComboBox_fax2", "ComboBox_fax3"},
    {"ComboBox_email", "ComboBox_email2", "ComboBox_email3"},
    {"ComboBox_site", "ComboBox_site2", "ComboBox_site3"},
    {"ComboBox_indirizzo", "ComboBox_indirizzo2", "ComboBox_indirizzo3"},
    {"ComboBox_note", "ComboBox_note2", "ComboBox_note3"},
    {"ComboBox_gruppo", "ComboBox_gruppo2", "ComboBox_gruppo3"},
};
// The preview shows this many lines; the count covers the whole file.
constexpr int PreviewRows = 2000;
constexpr int PreviewText = 500; // characters of a cell shown
constexpr int PreviewColumns = 256; // fields of a line shown
} // namespace

QString ImportContactDialog::openFilter()
{
    return QStringLiteral("Testo delimitato dal separatore di elenco (*.csv);;File di testo (*.txt);;"
                          "vCard (*.vcf);;Tutti i file (*)");
}

ImportContactDialog::ImportContactDialog(Database &db, const QStringList &groups, const QString &picsFolder,
                                         const QDate &today, QWidget *parent)
    : Dialog(parent), m_db(db), m_picsFolder(picsFolder), m_today(today)
{
    setObjectName(QStringLiteral("TImportContactForm"));
    setTitle(QStringLiteral("Importa contatti"));
    m_steps = new QStackedWidget(body());
    m_steps->addWidget(buildStep1());
    m_steps->addWidget(buildStep2());
    body()->layout()->addWidget(m_steps);

    m_back = addButton(QStringLiteral("<< Indietro"), QStringLiteral("back"), QStringLiteral("SpeedButtonIndietro"));
    m_next = addButton(QStringLiteral("Avanti >>"), QStringLiteral("forward"), QStringLiteral("SpeedButtonAvanti"));
    m_import = addButton(QStringLiteral("Importa!"), QStringLiteral("import"), QStringLiteral("SpeedButtonImporta"));
    auto *close = addButton(QStringLiteral("Chiudi"), QStringLiteral("close"), QStringLiteral("SpeedButtonChiudi"));
    connect(m_back, &QToolButton::clicked, this, &ImportContactDialog::back);
    connect(m_next, &QToolButton::clicked, this, &ImportContactDialog::next);
    connect(m_import, &QToolButton::clicked, this, &ImportContactDialog::runImport);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // The proposed group is "Importati-" followed by today's date in yyyy-MM-dd form. It is added
    // only if it is not already a group, so the list never holds it twice. m_group is built in
    // buildStep2, so this must come after the pages are built.
    const QString proposed = QStringLiteral("Importati-") + m_today.toString(QStringLiteral("yyyy-MM-dd"));
    m_group->addItems(groups);
    if (!groups.contains(proposed))
        m_group->addItem(proposed);
    // Sorting through the model puts the proposal in its alphabetical place, and setCurrentText
    // then selects it wherever it landed.
    m_group->model()->sort(0);
    m_group->setCurrentText(proposed);
    // The group box stays disabled until "Aggiungi gruppo" is checked, through its toggled
    // connection.
    m_group->setEnabled(false);

    m_back->setEnabled(false);
    m_next->setEnabled(false);
    m_import->hide();
    m_mode->setCurrentIndex(0);
    // addItems on the empty combo has already made index 0 current, so setCurrentIndex(0) emits
    // nothing. modeChanged is called directly to fill in the description.
    modeChanged();
    resetReport();
}

QWidget *ImportContactDialog::buildStep1()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PanelStep1"));
    auto *v = new QVBoxLayout(page);
    auto *row = new QHBoxLayout;
    auto *file = toolButton(page, QStringLiteral("SpeedButtonFile"), QStringLiteral("open"),
                            QStringLiteral("Scegli il file da importare"), QStringLiteral("File"));
    file->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(file, &QToolButton::clicked, this, &ImportContactDialog::chooseFile);
    row->addWidget(file);
    m_fileName = new QLineEdit(page);
    m_fileName->setObjectName(QStringLiteral("EditFileName"));
    m_fileName->setReadOnly(true);
    m_fileName->setMinimumWidth(380);
    row->addWidget(m_fileName, 1);
    row->addWidget(new QLabel(QStringLiteral("Separatore"), page));
    m_separator = new QComboBox(page);
    m_separator->setObjectName(QStringLiteral("ComboBoxDelimiter"));
    m_separator->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("|"), QStringLiteral("#"),
                           QStringLiteral("*")});
    m_separator->setToolTip(QStringLiteral("Il carattere che separa i campi nel file"));
    // A new separator re-reads the file and rebuilds all slots, which resets any mapping already
    // chosen. Nothing happens before a file is chosen or if the file has gone missing.
    connect(m_separator, &QComboBox::activated, this, [this] {
        if (!m_path.isEmpty() && QFileInfo::exists(m_path))
            reload();
    });
    row->addWidget(m_separator);
    v->addLayout(row);

    auto *statusRow = new QHBoxLayout;
    m_status = new QLabel(page);
    m_status->setObjectName(QStringLiteral("LabelLoadStatus"));
    statusRow->addWidget(m_status, 1);
    m_loadGauge = new QProgressBar(page);
    m_loadGauge->setObjectName(QStringLiteral("ProgressBarLoad"));
    m_loadGauge->hide();
    statusRow->addWidget(m_loadGauge, 1);
    v->addLayout(statusRow);
    m_hint = new QLabel(QStringLiteral("Ispeziona l'anteprima sottostante: se i dati non vengono incolonnati "
                                       "correttamente prova a cambiare il separatore."),
                        page);
    m_hint->setObjectName(QStringLiteral("LabelHint"));
    m_hint->setWordWrap(true);
    m_hint->hide();
    v->addWidget(m_hint);
    // The table starts with one cell, and fillPreview never goes below one row and one column, so
    // an empty file still shows a blank grid.
    m_preview = new QTableWidget(1, 1, page);
    m_preview->setObjectName(QStringLiteral("StringGridImportPreview"));
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->horizontalHeader()->setDefaultSectionSize(120);
    m_preview->setMinimumSize(620, 300);
    v->addWidget(m_preview, 1);
    makeDraggable(page);
    return page;
}

QWidget *ImportContactDialog::buildStep2()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PanelStep2"));
    auto *h = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;

    auto *options = new QGroupBox(QStringLiteral(" Opzioni "), page);
    options->setObjectName(QStringLiteral("GroupBoxOpzioni"));
    auto *o = new QVBoxLayout(options);
    m_skipFirst = new QCheckBox(QStringLiteral("Non importare la prima riga del file (nomi dei campi)"), options);
    m_skipFirst->setObjectName(QStringLiteral("CheckBoxFirstRow"));
    connect(m_skipFirst, &QCheckBox::toggled, this, &ImportContactDialog::showFirstLineRole);
    o->addWidget(m_skipFirst);
    m_deleteAll = new QCheckBox(QStringLiteral("Elimina tutti i contatti già inseriti prima di importare i nuovi"),
                                options);
    m_deleteAll->setObjectName(QStringLiteral("CheckBoxDeleteAll"));
    connect(m_deleteAll, &QCheckBox::clicked, this, &ImportContactDialog::deleteAllToggled);
    o->addWidget(m_deleteAll);
    auto *groupRow = new QHBoxLayout;
    m_addGroup = new QCheckBox(QStringLiteral("Aggiungi gruppo"), options);
    m_addGroup->setObjectName(QStringLiteral("CheckBoxAddGroup"));
    groupRow->addWidget(m_addGroup);
    m_group = new QComboBox(options);
    m_group->setObjectName(QStringLiteral("ComboBox_Contact_Group"));
    m_group->setEditable(true);
    m_group->setInsertPolicy(QComboBox::NoInsert);
    m_group->setMaxVisibleItems(9);
    m_group->lineEdit()->setMaxLength(50);
    groupRow->addWidget(m_group, 1);
    connect(m_addGroup, &QCheckBox::toggled, m_group, &QWidget::setEnabled);
    o->addLayout(groupRow);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(QStringLiteral("Modalità"), options));
    m_mode = new QComboBox(options);
    m_mode->setObjectName(QStringLiteral("ComboBoxModalita"));
    m_mode->addItems(contactimport::modeNames());
    connect(m_mode, &QComboBox::currentIndexChanged, this, &ImportContactDialog::modeChanged);
    modeRow->addWidget(m_mode, 1);
    o->addLayout(modeRow);
    m_modeText = new QPlainTextEdit(options);
    m_modeText->setObjectName(QStringLiteral("MemoModalita"));
    m_modeText->setReadOnly(true);
    m_modeText->setFixedHeight(70);
    o->addWidget(m_modeText);
    left->addWidget(options);

    auto *report = new QGroupBox(QStringLiteral(" Resoconto "), page);
    report->setObjectName(QStringLiteral("GroupBoxResoconto"));
    auto *r = new QGridLayout(report);
    r->addWidget(new QLabel(QStringLiteral("Avanzamento"), report), 0, 0);
    m_gauge = new QProgressBar(report);
    m_gauge->setObjectName(QStringLiteral("ProgressBarImport"));
    r->addWidget(m_gauge, 0, 1);
    m_counterTitle = new QLabel(report);
    m_counterTitle->setObjectName(QStringLiteral("Label_titolo_inseriti"));
    r->addWidget(m_counterTitle, 1, 0);
    m_counter = new QLabel(report);
    m_counter->setObjectName(QStringLiteral("Label_inseriti"));
    m_counter->setAlignment(Qt::AlignCenter);
    m_counter->setAutoFillBackground(true);
    m_counter->setMinimumWidth(80);
    r->addWidget(m_counter, 1, 1);
    left->addWidget(report);
    left->addStretch();
    h->addLayout(left);

    m_mapBox = new QGroupBox(QStringLiteral(" Associa i campi di VK con i campi nel file "), page);
    m_mapBox->setObjectName(QStringLiteral("GroupBoxAssocia"));
    auto *g = new QGridLayout(m_mapBox);
    // Each of the 11 columns gets three combos. Slot 0 is always shown, while slots 1 and 2 and
    // their "+" labels are collected in m_laterSlots and stay hidden until concatenation is turned
    // on. Slot s sits in grid column 2s+1 and its "+" in column 2s, so slot 2 lands in column 5
    // and the concatenate button spans six columns.
    m_slots.resize(11);
    for (int c = 0; c < 11; ++c) {
        g->addWidget(new QLabel(Captions.at(c), m_mapBox), c, 0);
        for (int s = 0; s < 3; ++s) {
            auto *combo = new QComboBox(m_mapBox);
            combo->setObjectName(QString::fromLatin1(SlotNames[c][s]));
            combo->setMinimumWidth(130);
            m_slots[c] << combo;
            if (s > 0) {
                auto *plus = new QLabel(QStringLiteral("+"), m_mapBox);
                g->addWidget(plus, c, 2 * s);
                m_laterSlots << plus << combo;
            }
            g->addWidget(combo, c, 2 * s + 1);
        }
    }
    m_concat = toolButton(m_mapBox, QStringLiteral("SpeedButtonConcatena"), QStringLiteral("add"),
                          QStringLiteral("Unisci più campi del file in un campo della rubrica"),
                          QStringLiteral("Concatena altri campi >>"));
    m_concat->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(m_concat, &QToolButton::clicked, this, &ImportContactDialog::toggleConcatenate);
    g->addWidget(m_concat, 11, 0, 1, 6, Qt::AlignLeft);
    for (QWidget *w : m_laterSlots)
        w->hide();
    h->addWidget(m_mapBox, 1);
    makeDraggable(page);
    return page;
}

int ImportContactDialog::step() const { return m_steps->currentIndex() + 1; }

QComboBox *ImportContactDialog::slot(const QString &column, int slot) const
{
    // The column's position in contactcsv::importColumns picks the row of m_slots. fillPreview
    // also shows importColumns values under Captions, so both lists are used in the same order. An
    // unknown name gives nullptr, and slot must be 0 to 2.
    const int c = int(contactcsv::importColumns().indexOf(column));
    return c < 0 ? nullptr : m_slots.at(c).at(slot);
}

void ImportContactDialog::chooseFile()
{
    // The first time in the home folder, then where the last file was.
    const QString start = m_path.isEmpty() ? QDir::homePath() : QFileInfo(m_path).absolutePath();
    // A cancelled chooser returns an empty path, which leaves the current file in place.
    const QString path = Choosers::openFile(QStringLiteral("Importa contatti"), start, openFilter(), this);
    if (!path.isEmpty())
        loadFile(path);
}

void ImportContactDialog::loadFile(const QString &path)
{
    m_path = path;
    reload();
}

void ImportContactDialog::reload()
{
    m_status->clear();
    QString error;
    contactimport::ContactFile file;
    // On a read error the file is emptied and Next is disabled, but m_path keeps the new path, so
    // the next chooser opens in its folder.
    if (!contactimport::readFile(m_path, file, error)) {
        m_file = {};
        m_next->setEnabled(false);
        Messages::warning(error, this);
        return;
    }
    m_fileName->setText(QDir::toNativeSeparators(m_path));
    m_file = std::move(file);
    const int count = m_file.count();
    m_next->setEnabled(count > 0);

    // Every slot offers the fields of the first line, then "not mapped".
    const QStringList first = m_file.lines.isEmpty()
                                  ? QStringList()
                                  : contactcsv::fields(m_file.lines.first(), m_separator->currentText().at(0));
    for (auto &column : m_slots)
        for (QComboBox *combo : column) {
            const QSignalBlocker block(combo);
            combo->clear();
            for (const QString &f : first)
                combo->addItem(f.left(60));
            combo->addItem(QString());
            combo->setCurrentIndex(combo->count() - 1);
            // For a vCard the slots are disabled, because its fields are not chosen by position.
            combo->setEnabled(!m_file.vcard);
        }
    m_skipFirst->setEnabled(!m_file.vcard);
    m_concat->setEnabled(!m_file.vcard);
    // A vCard has no header line, so skipping is forced off, and runImport ignores the box for
    // vCards as well.
    if (m_file.vcard)
        m_skipFirst->setChecked(false);
    fillPreview();
    m_status->setText(QStringLiteral("Contatti nel file: %1").arg(count));
    m_hint->setVisible(!m_file.vcard && count > 0);
    // autoMap runs last because it selects slot indexes filled above. Checking m_skipFirst also
    // triggers showFirstLineRole, which needs the preview headers built by fillPreview.
    autoMap();
    resetReport();
}

void ImportContactDialog::fillPreview()
{
    m_status->setText(QStringLiteral("Creazione anteprima"));
    m_loadGauge->show();
    m_preview->clear();
    QVector<QStringList> rows;
    QStringList headers;
    int firstLine = 1; // the file line of the first body row
    if (m_file.vcard) {
        headers = Captions;
        // A vCard preview shows one row per card, up to 2000, with values in importColumns order
        // under the Captions headers.
        for (int i = 0; i < m_file.cards.size() && i < PreviewRows; ++i) {
            QStringList values;
            for (const QString &col : contactcsv::importColumns())
                values << m_file.cards.at(i).contact.value(col);
            rows << values;
        }
    } else {
        const QChar sep = m_separator->currentText().at(0);
        // One line more than PreviewRows is read because the first line becomes the header, which
        // leaves up to 2000 body rows.
        for (int i = 0; i < m_file.lines.size() && i < PreviewRows + 1; ++i)
            rows << contactcsv::fields(m_file.lines.at(i), sep);
        // With more than one line the first one stands fixed above the
        // others, as the header: it names the fields the slots offer.
        if (rows.size() > 1) {
            for (const QString &f : rows.takeFirst())
                headers << f.left(PreviewText);
            // With a header, body row 0 is labelled 2, so the row labels match file line numbers.
            // A file of one line keeps it as row 1 with no header.
            firstLine = 2;
        }
    }
    int columns = int(headers.size());
    for (const QStringList &r : rows)
        columns = qMax(columns, int(r.size()));
    // The column count is the larger of the header and the widest row, capped at 256. For example,
    // a 5-field header and an 8-field row give 8 columns, and the loop below labels columns 6 to 8
    // as "6", "7" and "8".
    columns = qMin(columns, PreviewColumns);
    headers = headers.mid(0, columns);
    // For a vCard the column count is the 11 captions.
    m_preview->setColumnCount(qMax(1, columns));
    m_preview->setRowCount(qMax(1, int(rows.size())));
    // Fields beyond the first line's are shown under their position.
    for (int c = int(headers.size()); c < columns; ++c)
        headers << QString::number(c + 1);
    if (!rows.isEmpty())
        m_preview->setHorizontalHeaderLabels(headers);
    QStringList lineNumbers;
    for (int r = 0; r < rows.size(); ++r)
        lineNumbers << QString::number(r + firstLine);
    m_preview->setVerticalHeaderLabels(lineNumbers);
    m_loadGauge->setRange(0, int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns && c < rows.at(r).size(); ++c)
            m_preview->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c).left(PreviewText)));
        // With at most 2000 rows, the gauge moves at rows 0, 500, 1000 and 1500. Events are
        // processed without user input so the window repaints, but no click or key acts mid-fill.
        if (r % 500 == 0) {
            m_loadGauge->setValue(r);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // This is true only for a delimited file with more than one line, the only case where the
    // header is a file line.
    m_headerIsLine = firstLine == 2;
    showFirstLineRole();
    m_loadGauge->hide();
}

void ImportContactDialog::showFirstLineRole()
{
    // The header row is the file's first line: say whether it goes in.
    const QString tip = !m_headerIsLine ? QString()
                        : m_skipFirst->isChecked()
                            ? QStringLiteral("Riga 1 del file: nomi dei campi, non viene importata")
                            : QStringLiteral("Riga 1 del file: viene importata come contatto");
    for (int c = 0; c < m_preview->columnCount(); ++c)
        if (QTableWidgetItem *h = m_preview->horizontalHeaderItem(c))
            h->setToolTip(tip);
}

void ImportContactDialog::autoMap()
{
    // Mapping is automatic only for files isFullExport recognises with the current separator. Slot
    // 0 of column c then takes field c, the first line is skipped, nothing is deleted and mode 0
    // is chosen.
    if (!m_file.isFullExport(m_separator->currentText().at(0)))
        return;
    for (int c = 0; c < 11; ++c)
        m_slots[c][0]->setCurrentIndex(c);
    m_skipFirst->setChecked(true);
    m_deleteAll->setChecked(false);
    m_mode->setCurrentIndex(0);
}

void ImportContactDialog::resetReport()
{
    m_gauge->setValue(0);
    showCounter(0, QString());
    m_counterTitle->setText(QStringLiteral("Contatti inseriti / modificati"));
}

void ImportContactDialog::showCounter(int value, const QString &background)
{
    m_counter->setText(QString::number(value));
    // An empty background clears the style sheet, which brings back the label's default look.
    m_counter->setStyleSheet(background.isEmpty()
                                 ? QString()
                                 : QStringLiteral("QLabel { background: %1; color: white; }").arg(background));
}

void ImportContactDialog::modeChanged()
{
    // The mode index is cast straight to contactimport::Mode, so modeNames must list the modes in
    // enum order.
    m_modeText->setPlainText(contactimport::modeDescription(contactimport::Mode(m_mode->currentIndex())));
}

void ImportContactDialog::deleteAllToggled(bool on)
{
    // The warning is tied to clicked rather than toggled, so autoMap's setChecked(false) never
    // shows it. It appears only when the user turns the option on.
    if (on)
        Messages::warning(QStringLiteral("Immagino che non ci sia bisogno di spiegarti che i contatti eliminati li "
                                         "puoi salutare per sempre.\rCome se non bastasse perderai anche le "
                                         "associazioni dei contatti con i compleanni."),
                          this);
}

void ImportContactDialog::next()
{
    // No check is made here, because Next is enabled only after a file with at least one contact
    // has been read.
    m_steps->setCurrentIndex(1);
    m_next->setEnabled(false);
    m_back->setEnabled(true);
    m_import->show();
}

void ImportContactDialog::back()
{
    m_steps->setCurrentIndex(0);
    m_back->setEnabled(false);
    m_next->setEnabled(true);
    m_import->hide();
}

void ImportContactDialog::toggleConcatenate()
{
    // Hiding slots 1 and 2 does not clear them: mapping() reads all three slots whatever their
    // visibility. adjustSize fits the window to the wider or narrower box.
    m_wide = !m_wide;
    for (QWidget *w : m_laterSlots)
        w->setVisible(m_wide);
    m_concat->setText(m_wide ? QStringLiteral("<< Concatena altri campi") : QStringLiteral("Concatena altri campi >>"));
    adjustSize();
}

contactcsv::Mapping ImportContactDialog::mapping() const
{
    contactcsv::Mapping m;
    for (int c = 0; c < 11; ++c)
        for (int s = 0; s < 3; ++s) {
            const QComboBox *combo = m_slots.at(c).at(s);
            // The last entry is "not mapped".
            m.positions[size_t(c)][size_t(s)] = combo->currentIndex() < combo->count() - 1 ? combo->currentIndex() : -1;
        }
    return m;
}

void ImportContactDialog::runImport()
{
    const contactcsv::Mapping map = mapping();
    // Only delimited files need the name column mapped. A vCard skips this check.
    if (!m_file.vcard && !map.nameMapped()) {
        Messages::warning(QStringLiteral("Devi associare almeno il campo \"Nome\".\rI contatti senza nome presenti "
                                         "nel file non verranno importati."),
                          this);
        return;
    }
    if (m_path == m_lastImported &&
        !Messages::question(QStringLiteral("Vuoi importare nuovamente \"%1\" ?").arg(QDir::toNativeSeparators(m_path)),
                            this))
        return;
    // The path is recorded before the import runs, so a failed or stopped import still counts for
    // the re-import question.
    m_lastImported = m_path;

    contactimport::ImportOptions o;
    o.mode = contactimport::Mode(m_mode->currentIndex());
    o.skipFirstLine = !m_file.vcard && m_skipFirst->isChecked();
    o.deleteAll = m_deleteAll->isChecked();
    o.addGroup = m_addGroup->isChecked() ? m_group->currentText().trimmed() : QString();
    o.picsFolder = m_picsFolder;
    o.today = m_today;
    const int total = m_file.count();
    // qMax keeps the range from being 0 to 0, which QProgressBar shows as a busy indicator rather
    // than progress.
    m_gauge->setRange(0, qMax(1, total));
    showCounter(0, QString());
    m_stop = false;
    m_running = true;
    // Every panel button is disabled, Chiudi included. While m_running is set, keyPressEvent takes
    // every key, so Esc only asks to stop.
    for (QToolButton *b : buttonPanel()->findChildren<QToolButton *>())
        b->setEnabled(false);
    // Between batches (no transaction open) the window stays alive: the
    // gauge moves, Esc stops.
    auto progress = [this](int done) {
        m_gauge->setValue(done);
        QCoreApplication::processEvents();
        // A false return asks importFile to stop. It is read only when this callback runs, so Esc
        // takes effect at the next batch.
        return !m_stop;
    };
    contactimport::ImportResult result;
    // ok is guarded's result. When it reports failure, result keeps whatever it held by then, and
    // the counter shows its written() count with the failure colour.
    const bool ok = guarded(this, [&] {
        result = contactimport::importFile(m_db, m_file, map, m_separator->currentText().at(0), o, progress);
    });
    m_running = false;
    for (QToolButton *b : buttonPanel()->findChildren<QToolButton *>())
        b->setEnabled(true);
    m_next->setEnabled(false);
    // The counter title follows the mode: UpdateExisting and Merge have their own wording, and
    // every other mode says "imported".
    switch (o.mode) {
    case contactimport::Mode::UpdateExisting:
        m_counterTitle->setText(QStringLiteral("Contatti aggiornati"));
        break;
    case contactimport::Mode::Merge:
        m_counterTitle->setText(QStringLiteral("Contatti importati e/o aggiornati"));
        break;
    default:
        m_counterTitle->setText(QStringLiteral("Contatti importati"));
    }
    // One background marks a failed or stopped run, the other a run that completed.
    showCounter(result.written(), !ok || result.stopped ? QStringLiteral("#c00000") : QStringLiteral("#008000"));
    // imported is emitted after every run. After a failure it carries an empty group, otherwise
    // the added group name, which is empty when no group was chosen.
    emit imported(ok ? o.addGroup : QString());
}

void ImportContactDialog::keyPressEvent(QKeyEvent *event)
{
    // While importing, every key is taken, and Esc only sets m_stop for the progress callback.
    if (m_running) {
        if (event->key() == Qt::Key_Escape)
            m_stop = true;
        event->accept();
        return;
    }
    const bool closeKey = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
                          event->key() == Qt::Key_Enter;
    // The import button is visible only on step 2, so there Esc and Enter are taken without
    // closing. On step 1 they close the dialog through reject.
    if (closeKey && m_import->isVisible()) {
        event->accept(); // on step 2, Esc and Enter do not close
        return;
    }
    if (closeKey) {
        reject();
        return;
    }
    Dialog::keyPressEvent(event);
}

} // namespace vk
