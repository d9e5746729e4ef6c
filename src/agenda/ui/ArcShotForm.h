#pragma once

#include "app/ui/Dialog.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QToolButton;

namespace vk {

class Database;

// "Deposito impegni giornalieri": moves the one-shot appointments of a
// period into the deposit and back.
class TArcShotForm : public Dialog {
    Q_OBJECT
public:
    // from/to: the period filter of the one-shot section when it is ticked;
    // invalid dates start from the earliest one-shot appointment to today.
    TArcShotForm(Database &db, const QDate &from = {}, const QDate &to = {}, QWidget *parent = nullptr);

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
