/*
 * Builds the Opzioni page: a title row, the program's version, and a stack of two scrolled pages.
 * The first page holds the two-column option boxes and the second the special menu; the open
 * button and the menu's closed signal switch between them. settingsLoaded fills the controls from
 * the stored settings. Most setting handlers write their value through guarded() and then reload
 * settings in the window or the state, so that the other parts see the change. The grid style
 * alone is written into the theme's Fonts.txt instead.
 */
#include "app/ui/SetupSection.h"
#include "platform/Clock.h"

#include "agenda/AgendaRequests.h"
#include "app/ui/DesktopActions.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PageControl.h"
#include "app/ui/WindowSizing.h"
#include "platform/ui/Desktop.h"
#include "app/ui/SpecialMenu.h"
#include "app/ui/TabShowForm.h"
#include "appearance/ThemeFolder.h"
#include "appearance/ThemeFonts.h"
#include "appearance/ui/SectionColourPanel.h"
#include "platform/DesktopLinks.h"
#include "platform/ProgramFolder.h"
#include "platform/HelpPages.h"
#include "platform/Regional.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ToolButtons.h"
#include "platform/ui/TwoColumns.h"
#include "shell/ui/ErrorBoundary.h"
#include "store/Database.h"
#include "store/Settings.h"
#include "tools/ui/TimeCalculatorDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <tuple>

namespace vk {

namespace {
// Wraps a page so that it scrolls when the window is smaller than its content; widgetResizable
// lets the content grow to fill the area.
QScrollArea *scrolled(QWidget *content, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return scroll;
}
} // namespace

SetupSection::SetupSection(MainWindow &window) : Section(window, SecSetup), m_window(window)
{
    setObjectName(QStringLiteral("SetupSection"));
    window.provide<OptionsPage>(this, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);

    auto *top = new QHBoxLayout;
    auto *title = new QLabel(QStringLiteral("Opzioni"), this);
    QFont tf = title->font();
    tf.setBold(true);
    // The title is bold and 1.2 times the inherited point size, so 9 pt becomes 10.8 pt.
    tf.setPointSizeF(tf.pointSizeF() * 1.2);
    title->setFont(tf);
    top->addWidget(title);
    top->addStretch(1);
    // This button is hidden while the special menu is shown, and the menu's closed signal shows it
    // again.
    m_openSpecial = toolButton(this, QStringLiteral("SpeedButton_VaiSpeciale"), QStringLiteral("special"),
                               QStringLiteral("Permette l'accesso al menu speciale"), QStringLiteral("Apri menu speciale"));
    connect(m_openSpecial, &QToolButton::clicked, this, &SetupSection::openSpecialMenu);
    top->addWidget(m_openSpecial);
    // The manual opens from the program's own folder; settingsLoaded hides this button when tips
    // are hidden.
    m_manual = toolButton(this, QStringLiteral("SpeedButton_Manual"), QStringLiteral("manual"),
                          QStringLiteral("Manuale di Velmora Organizer"), QString(), {0, true});
    connect(m_manual, &QToolButton::clicked, this,
            [this] { desktopactions::openManual(QCoreApplication::applicationDirPath(), this); });
    top->addWidget(m_manual);
    m_hint = toolButton(this, QStringLiteral("SpeedButtonHintOpzioni"), QStringLiteral("hint"),
                    QStringLiteral("Suggerimento"));
    m_hint->setAutoRaise(true);
    connect(m_hint, &QToolButton::clicked, this, [this] {
        m_window.showHint(QStringLiteral("In questa sezione puoi personalizzare l'agenda ed eseguire il backup ed il ripristino dei dati."));
    });
    top->addWidget(m_hint);
    outer->addLayout(top);

    // The label's text can be selected with the mouse, so the version can be copied.
    auto *version = new QLabel(QStringLiteral("Velmora Organizer versione %1").arg(QStringLiteral(VELMORA_VERSION)), this);
    version->setObjectName(QStringLiteral("Label_Versione"));
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    outer->addWidget(version, 0, Qt::AlignRight);

    // The options page is the stack's first page and so is shown first; buildSpecialMenu adds the
    // special menu as the second page.
    m_pages = new QStackedWidget(this);
    m_optionsPage = scrolled(buildOptionsPage(), m_pages);
    m_pages->addWidget(m_optionsPage);
    buildSpecialMenu();
    outer->addWidget(m_pages, 1);
}

QWidget *SetupSection::buildOptionsPage()
{
    // addBox places every box into m_boxes, so it has to exist before the build functions below
    // run.
    m_boxes = new TwoColumns;
    m_boxes->setObjectName(QStringLiteral("Panel_Opzioni"));

    buildStartBox();
    buildWindowBox();
    buildLookBox();
    // The colours box goes to the right column. The panel's coloursStored signal reaches
    // colourStored, which reloads settings.
    QGroupBox *colours = addBox(QStringLiteral("Colori delle sezioni"), QStringLiteral("GroupBox_Colori"), true);
    auto *cl = new QVBoxLayout(colours);
    m_colours = new SectionColourPanel(state(), colours);
    cl->addWidget(m_colours);
    connect(m_colours, &SectionColourPanel::coloursStored, this, &SetupSection::colourStored);
    buildWebBox();
    return m_boxes;
}

void SetupSection::buildStartBox()
{
    QGroupBox *start = addBox(QStringLiteral("Avvio"), QStringLiteral("GroupBox_Avvio"));
    auto *sf = new QVBoxLayout(start);
    // This box is more than a setting: autostartClicked stores it and also creates or removes the
    // start-up link, and settingsLoaded checks it by whether that link exists.
    m_autostart = new QCheckBox(QStringLiteral("Avvio automatico"), start);
    m_autostart->setObjectName(QStringLiteral("CheckBox_Autostart"));
    m_autostart->setToolTip(QStringLiteral("Mi fa partire automaticamente all'avvio del sistema"));
    sf->addWidget(m_autostart);
    connect(m_autostart, &QCheckBox::clicked, this, &SetupSection::autostartClicked);
    m_minimized = new QCheckBox(QStringLiteral("Avvio minimizzato"), start);
    m_minimized->setObjectName(QStringLiteral("CheckBox_Minimized"));
    sf->addWidget(m_minimized);
    // clicked fires only on user action, so setChecked in settingsLoaded never writes back. The
    // window reloads only when guarded returns true.
    connect(m_minimized, &QCheckBox::clicked, this, [this](bool on) {
        if (guarded(this, [&] { this->state().settingsStore().set(&Settings::minimized, on); }))
            m_window.reloadSettings();
    });
    auto *links = new QHBoxLayout;
    QToolButton *desktopLink = toolButton(start, QStringLiteral("SpeedButton5"), QStringLiteral("pin"),
                                          QStringLiteral("Crea un collegamento ad Velmora sul Desktop"),
                                          QStringLiteral("Link sul Desktop"));
    QToolButton *autorunFile = toolButton(start, QStringLiteral("SpeedButton4"), QStringLiteral("save"),
                                          QStringLiteral("Genera ed elimina il file che permette il mio avvio "
                                                         "automatico da un supporto rimovibile"),
                                          QStringLiteral("Autorun.inf"));
    // Both buttons act on the running executable's path; the autorun button also passes the drive
    // the desktop part reports for the program.
    connect(desktopLink, &QToolButton::clicked, this,
            [this] { desktopactions::createDesktopLink(QCoreApplication::applicationFilePath(), this); });
    connect(autorunFile, &QToolButton::clicked, this,
            [this] { desktopactions::toggleAutorun(QCoreApplication::applicationFilePath(),
                                                       m_window.desktop().programDrive(), this); });
    links->addWidget(desktopLink);
    links->addWidget(autorunFile);
    links->addStretch(1);
    sf->addLayout(links);
}

void SetupSection::buildWindowBox()
{
    QGroupBox *win = addBox(QStringLiteral("Finestra"), QStringLiteral("GroupBox_Finestra"));
    auto *wf = new QFormLayout(win);
    auto *sizes = new QHBoxLayout;
    // Both buttons act directly on the window's sizing object. showWindowSize later enables
    // Default and writes the current size into the Fissa caption.
    QToolButton *def = m_defaultSize = toolButton(win, QStringLiteral("SpeedButtonDimConsigliate"), QStringLiteral("restore"),
                    QStringLiteral("Riduce la mia interfaccia alle dimensioni consigliate"), QStringLiteral("Default"));
    QToolButton *fix = m_fixSize = toolButton(win, QStringLiteral("SpeedButtonFix"), QStringLiteral("pin"),
                    QStringLiteral("Fissa le dimensioni correnti della mia finestra come dimensioni di default"), QStringLiteral("Fissa"));
    connect(def, &QToolButton::clicked, &m_window.sizing(), &WindowSizing::setDefaultSize);
    connect(fix, &QToolButton::clicked, &m_window.sizing(), &WindowSizing::fixSize);
    sizes->addWidget(def);
    sizes->addWidget(fix);
    sizes->addStretch(1);
    wf->addRow(sizes);
    m_scale = new QComboBox(win);
    m_scale->setObjectName(QStringLiteral("ComboBoxScala"));
    m_scale->setToolTip(QStringLiteral("Estende le dimensioni dei moduli d'inserimento e modifica dati"));
    // Six items, 100 to 150 in steps of 10. The item's position is stored as scalaIndex and its
    // text is the scale, so index 2 means 120.
    for (int p = 100; p <= 150; p += 10)
        m_scale->addItem(QString::number(p));
    connect(m_scale, &QComboBox::activated, this, &SetupSection::scaleChosen);
    wf->addRow(QStringLiteral("Dimensione moduli (%)"), m_scale);
    QToolButton *tabs = toolButton(win, QStringLiteral("SpeedButton_TabShow"), QStringLiteral("visible"),
                    QStringLiteral("Permette di scegliere le sezioni visibili del programma"), QStringLiteral("Schede visibili"));
    connect(tabs, &QToolButton::clicked, this, &SetupSection::openTabShow);
    wf->addRow(tabs);
}

void SetupSection::buildLookBox()
{
    // Look of the lists and dates.
    QGroupBox *look = addBox(QStringLiteral("Aspetto"), QStringLiteral("GroupBox_Aspetto"));
    auto *lf = new QFormLayout(look);
    m_gridStyle = new QComboBox(look);
    m_gridStyle->setObjectName(QStringLiteral("ComboBox_Stile"));
    m_gridStyle->setToolTip(QStringLiteral("Varia il look delle griglie che accolgono i dati"));
    // gridStyleChosen maps the chosen item back to a style by its text, not by its position.
    for (GridStyle st : {GridStyle::Colorate, GridStyle::Coloratissime, GridStyle::Indicatori})
        m_gridStyle->addItem(gridStyleText(st));
    connect(m_gridStyle, &QComboBox::activated, this, &SetupSection::gridStyleChosen);
    lf->addRow(QStringLiteral("Stile griglie"), m_gridStyle);
    // Builds one pattern combo and its sample label through references, so the caller's members
    // receive the new widgets. Both combos share datePatternChosen, which saves the two patterns
    // together.
    auto patternRow = [&](QComboBox *&combo, QLabel *&sample, const char *comboName, const char *sampleName,
                          const QStringList &patterns) {
        combo = new QComboBox(look);
        combo->setObjectName(QString::fromLatin1(comboName));
        combo->addItems(patterns);
        // The sample of today's date under its pattern.
        sample = new QLabel(look);
        sample->setObjectName(QString::fromLatin1(sampleName));
        connect(combo, &QComboBox::activated, this, &SetupSection::datePatternChosen);
    };
    // settingsLoaded matches the stored pattern's text against this list, so changing an entry
    // makes stored values fall back to their saved position.
    patternRow(m_shotPattern, m_shotSample, "ComboBox_FormatoDataShot", "Label_esempio_Full",
               {QStringLiteral("d mmmm yyyy"), QStringLiteral("dd mmmm yyyy"), QStringLiteral("dd/mm/yyyy"),
                QStringLiteral("dddd d mmmm yyyy"), QStringLiteral("dddd dd mmmm yyyy"), QStringLiteral("mm/dd/yyyy"),
                QStringLiteral("mmmm dd, yyyy")});
    lf->addRow(QStringLiteral("Data giornalieri"), m_shotPattern);
    lf->addRow(QString(), m_shotSample);
    patternRow(m_yearPattern, m_yearSample, "ComboBox_FormatoDataYear", "Label_esempio_short",
               {QStringLiteral("d mmmm"), QStringLiteral("dd mmmm"), QStringLiteral("dd/mm"), QStringLiteral("mm/dd"),
                QStringLiteral("mmmm d"), QStringLiteral("mmmm dd")});
    lf->addRow(QStringLiteral("Data annuali"), m_yearPattern);
    lf->addRow(QString(), m_yearSample);
}

void SetupSection::buildWebBox()
{
    QGroupBox *web = addBox(QStringLiteral("Velmora Organizer sul web"), QStringLiteral("GroupBox_Web"), true);
    auto *grid = new QGridLayout(web);
    struct Page {
        const char *name, *icon, *hint, *caption;
        QString (*address)();
        bool facebook;
    };
    // Each row gives the object name, icon, tooltip, caption, a function that returns the address,
    // and the facebook flag passed on to openWebPage.
    const Page pages[] = {
        {"SpeedButtonHelpOnLine", "help", "Collegamento all'aiuto in linea", "Aiuto", &help::helpAddress, false},
        {"SpeedButton8", "sound", "Scarica le collezioni di allarmi dal sito di Velmora Organizer", "Allarmi",
         &help::downloadsAddress, false},
        {"SpeedButtonDonations", "star", "Sostieni lo sviluppo di Velmora Organizer inviando una donazione",
         "Donazioni", &help::donationsAddress, false},
        {"SpeedButtonFB", "web", "Seguimi su Facebook per non perdere nessun aggiornamento!", "Facebook",
         &help::facebookAddress, true},
    };
    int at = 0;
    for (const Page &p : pages) {
        QToolButton *b = toolButton(web, QString::fromLatin1(p.name), QString::fromLatin1(p.icon),
                                    QString::fromUtf8(p.hint), QString::fromUtf8(p.caption));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The address is read once here and captured by value, so a click opens the address known
        // when the page was built.
        const QString address = p.address();
        const bool facebook = p.facebook;
        connect(b, &QToolButton::clicked, this,
                [this, address, facebook] { desktopactions::openWebPage(address, facebook, this); });
        // Buttons fill two per row: positions 0 to 3 land in cells (0,0), (0,1), (1,0) and (1,1).
        grid->addWidget(b, at / 2, at % 2);
        ++at;
    }
}

void SetupSection::buildSpecialMenu()
{
    // The special menu has no parent until scrolled() puts it into the scroll area, which then
    // owns it.
    m_special = new SpecialMenu;
    m_specialPage = scrolled(m_special, m_pages);
    m_pages->addWidget(m_specialPage);
    // Closing the menu returns to the options page and shows the open button that openSpecialMenu
    // hid.
    connect(m_special, &SpecialMenu::closed, this, [this] {
        m_pages->setCurrentWidget(m_optionsPage);
        m_openSpecial->show();
    });

    QGroupBox *personal = m_special->group(QStringLiteral("GroupBox_Personalizzazioni"));
    auto *pf = new QFormLayout(personal);
    m_startab = new QComboBox(personal);
    m_startab->setObjectName(QStringLiteral("ComboBox_Startab"));
    // Eight sections in SectionIndex order, leaving out Opzioni. The chosen position is stored as
    // text, so Contatti is stored as "5".
    m_startab->addItems({QStringLiteral("Giornalieri"), QStringLiteral("Annuali"), QStringLiteral("Mensili"),
                         QStringLiteral("Settimanali"), QStringLiteral("Impegni"), QStringLiteral("Contatti"),
                         QStringLiteral("Note"), QStringLiteral("Lista")});
    pf->addRow(QStringLiteral("Sezione di partenza"), m_startab);
    connect(m_startab, &QComboBox::activated, this, [this](int i) {
        guarded(this, [&] {
            // The settings are read again into the state at once, rather than reloaded through the
            // window.
            this->state().settingsStore().set(&Settings::startab, QString::number(i));
            this->state().readSettings();
        });
    });
    m_hideTips = new QCheckBox(QStringLiteral("No suggerimenti"), personal);
    m_hideTips->setObjectName(QStringLiteral("CheckBoxHideTips"));
    m_hideTips->setToolTip(QStringLiteral("Nasconde i pulsanti dei suggerimenti"));
    connect(m_hideTips, &QCheckBox::clicked, this, &SetupSection::hideTipsClicked);
    pf->addRow(m_hideTips);

    connect(m_special->addButton(QStringLiteral("SpeedButton_CalcTempo"), QStringLiteral("calculator"),
                                 QStringLiteral("Calcola il tempo trascorso tra 2 date o tra 2 orari"),
                                 QStringLiteral("Calcola tempo trascorso")),
            &QToolButton::clicked, this, &SetupSection::openTimeCalculator);
    // Sends InsertItem with 'D' through the shell; the part that answers that request does the
    // work.
    connect(m_special->addButton(QStringLiteral("SpeedButtonArchivio"), QStringLiteral("deposit"),
                                 QStringLiteral("Mantieni al top le mie prestazioni archiviando gli impegni "
                                                "giornalieri passati"),
                                 QStringLiteral("Deposito giornalieri")),
            &QToolButton::clicked, this, [this] { shell().request(InsertItem{QLatin1Char('D')}); });
}

QGroupBox *SetupSection::addBox(const QString &title, const QString &objectName, bool rightColumn)
{
    // rightColumn is passed on to m_boxes to choose the column, and the caller then fills the
    // returned box.
    auto *box = new QGroupBox(title);
    box->setObjectName(objectName);
    m_boxes->addWidget(box, rightColumn);
    return box;
}

void SetupSection::openSpecialMenu()
{
    m_pages->setCurrentWidget(m_specialPage);
    // Its own close button takes it away again.
    m_openSpecial->hide();
}

// The menu counts as open exactly while the special page is the stack's current widget.
bool SetupSection::specialMenuOpen() const { return m_pages->currentWidget() == m_specialPage; }

// The Avvio minimizzato box takes the focus when the tab becomes active.
QWidget *SetupSection::entryField() { return m_minimized; }
QAbstractButton *SetupSection::hintButton() { return m_hint; }

void SetupSection::settingsLoaded()
{
    // The controls below are set with setChecked and setCurrentIndex, which emit neither clicked
    // nor activated, so no handler runs and nothing is written back while loading.
    m_loading = true;
    const Settings &s = state().settings();
    // The box shows whether the start-up link exists.
    m_autostart->setChecked(desktoplinks::startupLinkExists());
    m_minimized->setChecked(s.minimized);
    m_hideTips->setChecked(s.hidetips);
    // The manual button follows the tips setting as well and is hidden when tips are hidden.
    m_manual->setVisible(!s.hidetips);
    bool ok = false;
    // startab is stored as text. A value that is not a number, or one outside the eight items
    // (such as "9" or "x"), leaves the combo where it is.
    const int start = s.startab.toInt(&ok);
    if (ok && start >= 0 && start < m_startab->count())
        m_startab->setCurrentIndex(start);
    // Positions outside 0 to 5 are clamped, so a stored 7 selects 150 and -1 selects 100.
    m_scale->setCurrentIndex(qBound(0, s.scalaIndex, 5));
    m_gridStyle->setCurrentIndex(int(state().gridStyle()));
    // The stored pattern and today's date written with it.
    const Regional &regional = state().regional();
    for (auto [combo, sample, pattern, position] :
         {std::tuple{m_shotPattern, m_shotSample, s.dataShot, s.dataShotIndex},
          std::tuple{m_yearPattern, m_yearSample, s.dataYear, s.dataYearIndex}}) {
        // The pattern text is looked up first. A pattern missing from the list falls back to the
        // stored position clamped to the list, so position 9 in the six-item year list selects
        // item 5. The sample is blank when the stored pattern is empty.
        const int at = combo->findText(pattern);
        combo->setCurrentIndex(at >= 0 ? at : qBound(0, position, combo->count() - 1));
        sample->setText(pattern.isEmpty() ? QString() : regional.format(pattern, state().clock().today()));
    }
    m_loading = false;
}

void SetupSection::gridStyleChosen()
{
    // The style is the theme's: line 22 of its Fonts.txt, read again
    // whenever the theme loads.
    GridStyle style;
    // A text that does not map to a style leaves everything unchanged.
    if (!gridStyleFromText(m_gridStyle->currentText(), &style))
        return;
    // The theme folder is found under the writable program path by the stored theme name, and
    // Fonts.txt is then located inside it.
    const QString theme = themefolder::themePath(themefolder::root(programfolder::writablePath()), state().settings().themeName);
    const QString fonts = themefolder::filePath(theme, QStringLiteral("Fonts.txt"));
    // A missing file or a failed write only gives a warning; the style still applies for this
    // session, as the warning says.
    if (fonts.isEmpty() || !themefonts::writeStyleWord(fonts, style))
        Messages::warning(QStringLiteral("Non riesco a scrivere lo stile delle griglie nel tema in uso (Fonts.txt): "
                                         "al prossimo avvio le griglie torneranno come prima."),
                          this);
    state().setGridStyle(style);
}

void SetupSection::datePatternChosen()
{
    // SaveSettings with both patterns and their positions, then LoadSettings:
    // the lists and dialogs write their dates with the new pattern.
    Settings s = state().settings();
    // Both the text and the position are kept, so settingsLoaded can fall back to the position
    // when the text no longer matches an item.
    s.dataShot = m_shotPattern->currentText();
    s.dataShotIndex = m_shotPattern->currentIndex();
    s.dataYear = m_yearPattern->currentText();
    s.dataYearIndex = m_yearPattern->currentIndex();
    // The whole settings record is saved at once, and the window reloads only when guarded returns
    // true.
    if (guarded(this, [&] { state().settingsStore().saveSettings(s); }))
        m_window.reloadSettings();
}

void SetupSection::showWindowSize(const QSize &size, bool defaultEnabled)
{
    // Called with the current size and whether Default is usable; a size of 800 x 600 gives the
    // caption "Fissa 800 x 600".
    m_defaultSize->setEnabled(defaultEnabled);
    m_fixSize->setText(QStringLiteral("Fissa %1 x %2").arg(size.width()).arg(size.height()));
}

void SetupSection::hideTipsClicked()
{
    // The box state is read after the click, so it already holds the new value.
    const bool hide = m_hideTips->isChecked();
    if (!guarded(this, [&] { state().settingsStore().set(&Settings::hidetips, hide); }))
        return;
    // The pages apply the hide flag first; the reload then carries the setting on to the other
    // parts.
    m_window.pages()->applyHideTips(hide);
    m_window.reloadSettings();
}

void SetupSection::openTimeCalculator()
{
    // The calculator starts from the clock's current time. exec blocks until the dialog closes,
    // and the dialog ends with this scope.
    TimeCalculatorDialog dialog(state().clock().now(), this);
    dialog.exec();
}

void SetupSection::autostartClicked()
{
    const bool on = m_autostart->isChecked();
    // The setting is stored first; if storing fails, the start-up link is left as it was.
    if (!guarded(this, [&] { state().settingsStore().set(&Settings::autostart, on); }))
        return;
    if (on)
        desktoplinks::createStartupLink(QCoreApplication::applicationFilePath());
    else
        desktoplinks::removeStartupLink();
    m_window.reloadSettings();
}

void SetupSection::openTabShow()
{
    // The form works on the state directly, and nothing is reloaded here after it closes.
    TabShowForm form(state(), this);
    form.exec();
}

void SetupSection::scaleChosen()
{
    const int index = m_scale->currentIndex();
    if (!guarded(this, [&] { state().settingsStore().set(&Settings::scalaIndex, index); }))
        return;
    // The position is what gets stored, while the scale applied now is the item's text as a
    // number, so position 3 applies 130.
    state().setDialogScale(m_scale->currentText().toInt());
    // The re-read runs under its own guard, apart from the store above.
    guarded(this, [this] { state().readSettings(); });
}

void SetupSection::colourStored(int index)
{
    m_window.reloadSettings();
    // Every colour change reloads settings. The window's section colour is applied again only for
    // the Opzioni section or when the index is negative.
    if (index == SecSetup || index < 0)
        m_window.applySectionColour();
}

} // namespace vk
