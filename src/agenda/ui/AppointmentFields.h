#pragma once

#include "agenda/AppointmentDraft.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vk {
class NotesEdit;
class Regional;
}
class QStackedWidget;
class QToolButton;

namespace vk {

class FocusHighlight;

// The fields of an appointment dialog, laid out once for the four kinds:
// date line, description, times, notes, attachment, contact search, the
// options of the kind, advance notice, suspension and expiry; and the large
// notes area that takes their place on request.
class AppointmentFields : public QWidget {
    Q_OBJECT
public:
    // today: the clock's day, the date until another is set.
    AppointmentFields(Kind kind, int daysAhead, const QDate &today, const Regional &regional, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }

    // The dialog date and what the date label shows for it.
    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    void setDatePattern(const QString &pattern) { m_pattern = pattern; showDate(); }
    // Monthly: a stored day shown in place of the date's own (modify dialog).
    void setShownDay(const QString &day) { m_shownDay = day; showDate(); }

    // Puts a stored or prepared appointment into the fields.
    void fill(const AppointmentDraft &draft);
    // What the fields hold; times as typed (see timeFromText()).
    AppointmentDraft draft() const;
    QString timeFromText() const;
    QString timeToText() const;

    // Empties times, description, notes, contact search and attachment;
    // options and date stay.
    void clearEntries();

    bool largeNotesShown() const;
    void showLargeNotes(bool large);

    QLineEdit *description() const { return m_description; }
    QLineEdit *timeFrom() const { return m_from; }
    QLineEdit *timeTo() const { return m_to; }
    QLineEdit *search() const { return m_search; }
    QLineEdit *attachment() const { return m_attachment; }
    NotesEdit *notes() const { return m_notes; }
    NotesEdit *largeNotes() const { return m_largeNotes; }
    QCheckBox *option(const QString &objectName) const;
    QLabel *doneLabel() const { return m_done; }

    // The attachment text with the program's own attachment folders removed.
    static QString relativeAttachment(const QString &text);

signals:
    void calendarRequested();
    // Enter in a one-line field.
    void enterPressed();
    void descriptionChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFields(int daysAhead);
    QWidget *buildDateLine();
    QWidget *buildAttachments();
    QWidget *buildKindOptions();
    QLineEdit *timeField(const QString &objectName);
    void showDate();
    void updateExclusiveOptions();
    void updateYearsText();
    void attachmentEdited(const QString &text);
    void pickFile();
    void pickFolder();

    Kind m_kind;
    const Regional &m_regional;
    QDate m_date;
    QDate m_today;
    QString m_pattern;
    QString m_shownDay;
    FocusHighlight *m_highlight;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_dateLabel = nullptr;
    QToolButton *m_largeToggle = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    NotesEdit *m_notes = nullptr;
    NotesEdit *m_largeNotes = nullptr;
    QLineEdit *m_attachment = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_noAttachment = nullptr;
    QToolButton *m_noSearch = nullptr;
    QCheckBox *m_deleteAfter = nullptr;
    QCheckBox *m_torment = nullptr;
    QCheckBox *m_startYear = nullptr;
    QCheckBox *m_alternate = nullptr;
    QCheckBox *m_advance = nullptr;
    QCheckBox *m_suspended = nullptr;
    QCheckBox *m_expires = nullptr;
    QDateEdit *m_expiry = nullptr;
    QLabel *m_done = nullptr;
};

} // namespace vk
