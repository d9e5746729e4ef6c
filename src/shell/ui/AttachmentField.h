#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vk {

// The attachment field of the dialogs: the edit Edit_Allegato with the
// buttons SpeedButtonAllegaFile ("Allega un file"), SpeedButtonAllegaCartella
// ("Allega una cartella") and SpeedButtonClearAllegato ("Nessun allegato").
// A number ("2", "3") is appended to every name for the second and third
// field of the contact dialogs.
//
// A file chosen (or typed) inside the folders allegati or attaches of the
// program folder is kept relative to that folder. The hint of the edit is
// its full text; the clear button is enabled only when there is text.
class AttachmentField : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentField(const QString &number = QString(), QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *edit() const { return m_edit; }
    QToolButton *fileButton() const { return m_file; }
    QToolButton *folderButton() const { return m_folder; }
    QToolButton *clearButton() const { return m_clear; }

    // The program folder the relative rule works with (default: the
    // program's own folder).
    void setProgramFolder(const QString &folder);

    void chooseFile();     // "Allega un file"
    void chooseFolder();   // "Allega una cartella"
    void clear();          // "Nessun allegato"

signals:
    void textChanged(const QString &text);

private:
    void onEdited();

    QLineEdit *m_edit;
    QToolButton *m_file;
    QToolButton *m_folder;
    QToolButton *m_clear;
    QString m_programFolder;
    bool m_adjusting = false;
};

} // namespace vk
