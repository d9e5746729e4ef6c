/*
 * Declares eight dialog classes, each being the shared AppointmentDialog fixed to one kind and one
 * mode (add or modify), plus a factory that picks among them. A macro writes every class, so the
 * classes differ only in kind, mode and object name. The object name is the class name itself, so
 * a TModYearForm reports "TModYearForm" at run time. Callers either name a class directly or go
 * through createAppointmentForm with a kind and mode.
 */
#pragma once

#include "agenda/ui/AppointmentDialog.h"

// The eight appointment dialogs by name: the shared dialog set to one kind
// and one action.

namespace vk {

// Writes one subclass. Its constructor hands KindValue and ModeValue to the base and stores the
// stringized class name as objectName. Mode is written unqualified and resolves, inside the
// derived class, to the Mode inherited from AppointmentDialog.
#define VK_APPOINTMENT_FORM(Name, KindValue, ModeValue)                                                  \
    class Name : public AppointmentDialog {                                                             \
        Q_OBJECT                                                                                        \
    public:                                                                                             \
        explicit Name(const DialogContext &context, qint64 codimp = 0, QWidget *parent = nullptr)      \
            : AppointmentDialog(KindValue, ModeValue, context, codimp, parent)                          \
        {                                                                                               \
            setObjectName(QStringLiteral(#Name));                                                       \
        }                                                                                               \
    };

// The Agg names take the add mode and the Mod names the modify mode, one pair for each of the four
// kinds.
VK_APPOINTMENT_FORM(TAggShotForm, Kind::OneShot, Mode::Add)
VK_APPOINTMENT_FORM(TModShotForm, Kind::OneShot, Mode::Modify)
VK_APPOINTMENT_FORM(TAggYearForm, Kind::Yearly, Mode::Add)
VK_APPOINTMENT_FORM(TModYearForm, Kind::Yearly, Mode::Modify)
VK_APPOINTMENT_FORM(TAggMeseForm, Kind::Monthly, Mode::Add)
VK_APPOINTMENT_FORM(TModMeseForm, Kind::Monthly, Mode::Modify)
VK_APPOINTMENT_FORM(TAggWeekForm, Kind::Weekly, Mode::Add)
VK_APPOINTMENT_FORM(TModWeekForm, Kind::Weekly, Mode::Modify)

#undef VK_APPOINTMENT_FORM

// The dialog of a kind and action.
AppointmentDialog *createAppointmentForm(Kind kind, AppointmentDialog::Mode mode, const DialogContext &context,
                                         qint64 codimp = 0, QWidget *parent = nullptr);

} // namespace vk
