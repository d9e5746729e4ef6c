#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace vk {

// The search of a section's list, the same in every section: the text to
// look for ("Cerca"), the field it is looked for in, and the button that
// clears the text, enabled while there is text; where the section wants
// it, the "Ricerca automatica" switch before that button. Picking a field
// puts the caret back in the text. The controls keep the names the
// section gives them (the themes and the tests find them by name); the
// section decides what typing does through the signals.
class SearchRow : public QWidget {
    Q_OBJECT
public:
    struct Names {
        QString field;
        QString kind;
        QString clear;
    };
    struct Look {
        int clearIconSize = 24;
        int fieldStretch = 1;
        int fieldMinWidth = 70;
        // The field chooser never narrower than its longest field.
        bool kindFitsItems = true;
    };
    SearchRow(const Names &names, const QStringList &kinds, const Look &look, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QComboBox *kind() const { return m_kind; }
    QToolButton *clearButton() const { return m_clear; }
    QString text() const;
    int kindIndex() const;

    // The "Ricerca automatica" switch, named name: off, the search waits
    // for Enter (the user is told so when he turns it off). It goes before
    // the clear button, or where the section lays it out.
    QCheckBox *addAutoSearch(const QString &name, bool inRow = true);
    // True without the switch.
    bool searchesAsTyped() const;
    // The text set without a signal, the clear button in step.
    void setTextQuietly(const QString &text);
    // The text emptied without a signal, the automatic search on again.
    void clearQuietly();

signals:
    // The text or the field changed, by the user or by the program.
    void edited();
    // The user changed the text.
    void typed();
    // Enter in the text.
    void entered();
    // The user picked a field.
    void kindChosen();
    void clearRequested();

private:
    QHBoxLayout *m_row = nullptr;
    QLineEdit *m_field = nullptr;
    QComboBox *m_kind = nullptr;
    QToolButton *m_clear = nullptr;
    QCheckBox *m_autoSearch = nullptr;
};

} // namespace vk
