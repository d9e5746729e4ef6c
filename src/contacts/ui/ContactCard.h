#pragma once

#include <QWidget>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace vk {

struct Contact;

// The card of the selected contact beside the list (Panel_Border): title,
// company, group, numbers, addresses, photo, birthday and the note, all
// read-only. The contacts section fills it (ShowContactCard) and owns what
// its buttons do; the card tells it about double clicks and the note's
// selection.
class ContactCard : public QWidget {
    Q_OBJECT
public:
    explicit ContactCard(QWidget *parent = nullptr);

    // What the card shows besides the row: the photo file found ("" for
    // none) and the birthday text ("" when no birthday is linked).
    struct Extras {
        QString photoFile;
        QString birthday;
    };
    // Shows the contact, or an empty card for nullptr.
    void showContact(const Contact *contact, const Extras &extras);

    QToolButton *spyButton() const { return m_spy; }
    QToolButton *appointmentButton() const { return m_appointment; }
    QToolButton *closeButton() const { return m_close; }
    QToolButton *zoomButton() const { return m_zoom; }
    QToolButton *rocketButton() const { return m_rocket; }
    QToolButton *autoOpenButton() const { return m_autoOpen; }
    QPlainTextEdit *note() const { return m_note; }
    QPlainTextEdit *address() const { return m_address; }
    QLineEdit *field(const QString &column) const; // DBEdit_<column>
    QLabel *title() const { return m_title; }
    QLabel *photo() const { return m_photo; }
    QWidget *birthdayBox() const { return m_birthdayBox; }
    QLabel *birthdayLabel() const { return m_birthdayLabel; }

    // SpeedButtonZoomNote: the note takes the whole card, or goes back.
    void toggleLargeNote();
    bool largeNote() const;

    // The section colour of the title panel.
    void setColours(const QColor &panel, const QColor &text);

signals:
    void doubleClicked();         // on a panel, label, field or the picture
    void noteSelectionDone();     // mouse released in the note

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addRow(QGridLayout *grid, int row, const QString &label, const QString &column, int span = 1);

    QWidget *m_titlePanel;
    QLabel *m_title;
    QToolButton *m_spy;
    QToolButton *m_appointment;
    QToolButton *m_close;
    QWidget *m_fields;
    QList<QLineEdit *> m_edits;
    QPlainTextEdit *m_address;
    QLabel *m_photo;
    QWidget *m_birthdayBox;
    QLabel *m_birthdayLabel;
    QWidget *m_notePanel;
    QPlainTextEdit *m_note;
    QToolButton *m_zoom;
    QToolButton *m_rocket;
    QToolButton *m_autoOpen;
};

} // namespace vk
