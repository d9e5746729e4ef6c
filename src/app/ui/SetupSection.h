#pragma once

#include "shell/ui/Section.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace vk {

class MainWindow;
class SectionColourPanel;

// The options tab ("Opzioni"): start-up and window settings, the section
// colours and the hint-button switch. Other parts add their own boxes
// through Shell::addOptionsBox() (left or right column).
class SetupSection : public Section {
    Q_OBJECT
public:
    explicit SetupSection(MainWindow &window);

    QGroupBox *addBox(const QString &title, const QString &objectName, bool rightColumn = false);
    SectionColourPanel *colourPanel() const { return m_colours; }
    // "Default" is enabled when the window is not at its default size;
    // "Fissa" names the current size.
    void showWindowSize(const QSize &size, bool defaultEnabled);

    QWidget *entryField() override;
    QAbstractButton *hintButton() override;
    void settingsLoaded() override;

    void autostartClicked();         // CheckBox_AutostartMouseUp
    void hideTipsClicked();          // CheckBoxHideTipsMouseUp
    void openTabShow();              // SpeedButton_TabShowClick
    void scaleChosen();              // ComboBoxScalaCloseUp
    void gridStyleChosen();          // ComboBox_Stile
    void datePatternChosen();        // ComboBox_FormatoDataShotChange, ...YearChange

private:
    void colourStored(int index);

    MainWindow &m_window;
    QVBoxLayout *m_left = nullptr;
    QVBoxLayout *m_right = nullptr;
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
    QToolButton *m_defaultSize = nullptr;
    QToolButton *m_fixSize = nullptr;
    SectionColourPanel *m_colours = nullptr;
    bool m_loading = false;
};

} // namespace vk
