#pragma once

#include "contacts/Contact.h"
#include "shell/ui/Dialog.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;

namespace vk {

class AttachmentField;
class Database;
class Shell;

// What a contact dialog needs from the rest of the program.
struct ContactDialogContext {
    Database *db = nullptr;
    QString programFolder;
    QStringList groups;        // the contact groups offered
    QString group;             // add: the group a new contact starts in
    QString yearPattern;       // date format of yearly appointments ("d mmmm")
    bool openAtNote = false;   // modify: open on the large note editor
};

// The add dialog (TAggConForm, "Nuovo contatto") and the modify dialog
// (TModConForm, "Modifica contatto") of a contact, one class for both. The
// add dialog stays open after "Inserisci" for the next contact. The modify
// dialog also links the contact's birthday: the yearly appointment whose
// dayindex is the contact's codcon, handled by the yearly section through
// the shell.
class ContactDialog : public Dialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    ContactDialog(Shell *shell, Mode mode, const ContactDialogContext &context, qint64 codcon = 0,
                  QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // False when the modify dialog found no such contact.
    bool isLoaded() const { return m_loaded; }
    int savedCount() const { return m_saved; }
    qint64 lastSavedKey() const { return m_lastKey; }

    // The contact as the fields hold it, before the save rules.
    Contact typed() const;
    QLineEdit *edit(const QString &objectName) const;
    QComboBox *groupBox() const { return m_group; }
    QPlainTextEdit *address() const { return m_address; }
    QPlainTextEdit *note() const { return m_note; }
    QPlainTextEdit *largeNote() const { return m_largeNote; }
    AttachmentField *attachment(int n) const { return m_attachments[n]; }
    QString photoPath() const { return m_photoPath; }
    QToolButton *birthdayButton() const { return m_birthday; }
    QMenu *birthdayMenu() const { return m_birthdayMenu; }
    QMenu *photoMenu() const { return m_photoMenu; }

    // The actions of the buttons and menus.
    void insertAndStay();   // "Inserisci"
    void insertAndClose();  // "Inserisci e chiudi"
    void modify();          // "Modifica"
    void toggleLargeNote(); // SpeedButtonZoomNote
    bool largeNoteShown() const;
    void choosePhoto();     // "Apri"
    void clearPhoto();      // "Elimina"
    void setPhoto(const QString &path);
    // The birthday menu of the modify dialog.
    void prepareBirthdayMenu();
    void insertOrModifyBirthday(); // "Inserisci" / "Modifica"
    void searchBirthday();         // "Cerca"
    void unlinkBirthday();         // "Dissocia"
    void deleteBirthday();         // "Elimina"

    static QString helpText(Mode mode);

signals:
    // A contact was written (after every insert or update).
    void saved(qint64 codcon);

private:
    QWidget *buildFields();
    void buildButtons();
    void buildPhotoMenu();
    void buildBirthdayMenu();
    void load(qint64 codcon);
    void startEmpty();
    void clearFields();
    bool commit();
    void updateButtons();
    void enterPressed();
    void showBirthday();
    QLineEdit *lineField(const QString &objectName, int maxLength);

    Shell *m_shell;
    Mode m_mode;
    ContactDialogContext m_ctx;
    qint64 m_codcon = 0;
    bool m_loaded = true;
    int m_saved = 0;
    qint64 m_lastKey = 0;
    QList<QLineEdit *> m_lines;
    QComboBox *m_group = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QPlainTextEdit *m_note = nullptr;
    QPlainTextEdit *m_largeNote = nullptr;
    QStackedWidget *m_stack = nullptr;
    AttachmentField *m_attachments[3] = {};
    QLabel *m_photo = nullptr;
    QLabel *m_photoCaption = nullptr;
    QString m_photoPath;
    QToolButton *m_zoom = nullptr;
    QToolButton *m_insert = nullptr;
    QToolButton *m_insertClose = nullptr;
    QToolButton *m_modify = nullptr;
    QToolButton *m_birthday = nullptr;
    QMenu *m_birthdayMenu = nullptr;
    QMenu *m_photoMenu = nullptr;
    QVector<LinkedBirthday> m_linked;
};

} // namespace vk
