#pragma once

#include "contacts/ContactFile.h"
#include "shell/ui/Dialog.h"

#include <QVector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QTableWidget;
class QToolButton;

namespace vk {

class Database;

// "Importa contatti" (TImportContactForm): step 1 picks the file and the
// separator and shows a preview; step 2 holds the options, the mapping of
// the file's fields to the contact columns (three slots each, joined) and
// the report of the run. A full export maps itself; a vCard file needs no
// mapping. Several runs may follow one another before the dialog closes;
// after each, imported() tells the contacts tab.
class ImportContactDialog : public Dialog {
    Q_OBJECT
public:
    // groups: the contact groups of the tab's group field.
    // today: the clock's day (the proposed group, new birthdays).
    ImportContactDialog(Database &db, const QStringList &groups, const QString &picsFolder, const QDate &today,
                        QWidget *parent = nullptr);

    // Loads a file as the "File" button does after its chooser.
    void loadFile(const QString &path);
    void next();   // "Avanti >>"
    void back();   // "<< Indietro"
    void runImport(); // "Importa!"
    void toggleConcatenate(); // "Concatena altri campi >>"

    QComboBox *slot(const QString &column, int slot) const;
    QComboBox *separatorField() const { return m_separator; }
    QComboBox *modeField() const { return m_mode; }
    QCheckBox *firstLineBox() const { return m_skipFirst; }
    QCheckBox *deleteAllBox() const { return m_deleteAll; }
    QCheckBox *addGroupBox() const { return m_addGroup; }
    QComboBox *groupField() const { return m_group; }
    QTableWidget *preview() const { return m_preview; }
    QLabel *counter() const { return m_counter; }
    QLabel *status() const { return m_status; }
    bool isVCard() const { return m_file.vcard; }
    int step() const;

    static QString openFilter();

signals:
    // After a run: the group added with "Aggiungi gruppo" (empty if none).
    void imported(const QString &addedGroup);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildStep1();
    QWidget *buildStep2();
    void chooseFile();
    void reload();
    void fillPreview();
    void showFirstLineRole();
    void autoMap();
    void resetReport();
    void modeChanged();
    void deleteAllToggled(bool on);
    void showCounter(int value, const QString &background);
    contactcsv::Mapping mapping() const;

    Database &m_db;
    QString m_picsFolder;
    QDate m_today;
    QString m_path;
    QString m_lastImported;
    contactimport::ContactFile m_file;
    bool m_running = false;
    bool m_stop = false;
    bool m_wide = false;
    bool m_headerIsLine = false; // the preview's header shows the first line

    QStackedWidget *m_steps = nullptr;
    QLineEdit *m_fileName = nullptr;
    QComboBox *m_separator = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_loadGauge = nullptr;
    QLabel *m_hint = nullptr;
    QTableWidget *m_preview = nullptr;
    QCheckBox *m_skipFirst = nullptr;
    QCheckBox *m_deleteAll = nullptr;
    QCheckBox *m_addGroup = nullptr;
    QComboBox *m_group = nullptr;
    QComboBox *m_mode = nullptr;
    QPlainTextEdit *m_modeText = nullptr;
    QProgressBar *m_gauge = nullptr;
    QLabel *m_counterTitle = nullptr;
    QLabel *m_counter = nullptr;
    QGroupBox *m_mapBox = nullptr;
    QToolButton *m_concat = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_next = nullptr;
    QToolButton *m_import = nullptr;
    QVector<QVector<QComboBox *>> m_slots; // [column][slot]
    QVector<QWidget *> m_laterSlots;       // slots 2 and 3 with their "+"
};

} // namespace vk
