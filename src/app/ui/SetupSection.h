#pragma once

#include "app/ui/Section.h"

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
// colours, the hint-button switch and the archive folder. Other parts add
// their own boxes with addBox() (left or right column).
class SetupSection : public Section {
    Q_OBJECT
public:
    SetupSection(AppState &state, MainWindow &window);

    QGroupBox *addBox(const QString &title, const QString &objectName, bool rightColumn = false);
    SectionColourPanel *colourPanel() const { return m_colours; }

    QWidget *entryField() override;
    QAbstractButton *hintButton() override;
    void settingsLoaded() override;
    void startupStep(StartupStep step) override;

    void autostartClicked();         // CheckBox_AutostartMouseUp
    void hideTipsClicked();          // CheckBoxHideTipsMouseUp
    void openTabShow();              // SpeedButton_TabShowClick
    void scaleChosen();              // ComboBoxScalaCloseUp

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
    QToolButton *m_hint = nullptr;
    QLabel *m_folder = nullptr;
    SectionColourPanel *m_colours = nullptr;
    bool m_loading = false;
};

} // namespace vk
