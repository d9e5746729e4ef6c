#pragma once

#include "shell/ui/Dialog.h"

#include <QColor>
#include <QDate>

class QDateEdit;
class QLabel;
class QToolButton;

namespace vk {

class Database;

// "Deposito impegni giornalieri": moves the one-shot appointments of a
// period into the deposit and back.
class DepositDialog : public Dialog {
    Q_OBJECT
public:
    // from/to: the period filter of the one-shot section when it is ticked;
    // invalid dates start from the earliest one-shot appointment to today
    // (the clock's day).
    // inUseColour: the one-shot section's colour, behind "In uso".
    DepositDialog(Database &db, const QDate &today, const QDate &from = {}, const QDate &to = {}, QWidget *parent = nullptr,
                  const QColor &inUseColour = QColor(0xD2, 0xA6, 0xA6));

    void depositPeriod();   // "Deposita"
    void fetchPeriod();     // "Preleva"
    void fetchAll();        // "Preleva tutti"

signals:
    // Rows moved: the one-shot list must be read again.
    void moved();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void count();
    template <typename Move> void run(Move move);

    Database &m_db;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLabel *m_inUse;
    QLabel *m_deposited;
    QLabel *m_total;
    QToolButton *m_deposit;
    QToolButton *m_fetch;
    QToolButton *m_fetchAll;
};

} // namespace vk
