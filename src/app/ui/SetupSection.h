#pragma once

#include "app/ui/OptionsPage.h"
#include "shell/ui/Section.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace vk {

class MainWindow;
class SectionColourPanel;
class TwoColumns;
class SpecialMenu;

// The options tab ("Opzioni"): start-up and window settings, the desktop
// links, the manual and the web pages, the look of lists and dates, the
// section colours, and the special menu (SpecialMenu, opened by "Apri menu
// speciale" in place of the boxes) with the start tab, the hint-button
// switch, the time calculator and the deposit. Other parts add their own
// boxes through Shell::addOptionsBox() (left or right column) and fill the
// special menu's groups through Shell::specialGroup().
class SetupSection : public Section, public OptionsPage {
    Q_OBJECT
public:
    explicit SetupSection(MainWindow &window);

    QGroupBox *addBox(const QString &title, const QString &objectName, bool rightColumn = false) override;
    SectionColourPanel *colourPanel() const { return m_colours; }
    SpecialMenu *specialMenu() const override { return m_special; }
    void openSpecialMenu();          // SpeedButton_VaiSpecialeClick
    bool specialMenuOpen() const;
    void showWindowSize(const QSize &size, bool defaultEnabled) override;

    QWidget *entryField() override;
    QAbstractButton *hintButton() override;
    void settingsLoaded() override;

    void autostartClicked();         // CheckBox_AutostartMouseUp
    void hideTipsClicked();          // CheckBoxHideTipsMouseUp
    void openTabShow();              // SpeedButton_TabShowClick
    void scaleChosen();              // ComboBoxScalaCloseUp
    void openTimeCalculator();       // SpeedButton_CalcTempoClick
    void gridStyleChosen();          // ComboBox_Stile
    void datePatternChosen();        // ComboBox_FormatoDataShotChange, ...YearChange

private:
    void colourStored(int index);
    QWidget *buildOptionsPage();
    void buildStartBox();
    void buildWindowBox();
    void buildLookBox();
    void buildWebBox();
    void buildSpecialMenu();

    MainWindow &m_window;
    TwoColumns *m_boxes = nullptr;
    QCheckBox *m_autostart = nullptr;
    QCheckBox *m_minimized = nullptr;
    QComboBox *m_startab = nullptr;
    QComboBox *m_scale = nullptr;
    QCheckBox *m_hideTips = nullptr;
    QComboBox *m_gridStyle = nullptr;
    QComboBox *m_shotPattern = nullptr;
    QComboBox *m_yearPattern = nullptr;
    QLabel *m_shotSample = nullptr;
    QLabel *m_yearSample = nullptr;
    QToolButton *m_hint = nullptr;
    QToolButton *m_manual = nullptr;
    QToolButton *m_openSpecial = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_optionsPage = nullptr;
    QWidget *m_specialPage = nullptr;
    SpecialMenu *m_special = nullptr;
    QToolButton *m_defaultSize = nullptr;
    QToolButton *m_fixSize = nullptr;
    SectionColourPanel *m_colours = nullptr;
    bool m_loading = false;
};

} // namespace vk
