/*
 * Builds one of the eight named appointment dialogs for a kind and an action, on the heap under
 * the given parent.
 */
#include "agenda/ui/AppointmentForms.h"

namespace vk {

AppointmentDialog *createAppointmentForm(Kind kind, AppointmentDialog::Mode mode, const DialogContext &context,
                                         qint64 codimp, QWidget *parent)
{
    const bool add = mode == AppointmentDialog::Mode::Add;
    switch (kind) {
    case Kind::OneShot:
        // Add forms always start from key 0, whatever codimp is passed; only modify forms receive
        // codimp. The cast gives both branches of the conditional their common base type.
        return add ? static_cast<AppointmentDialog *>(new TAggShotForm(context, 0, parent))
                   : new TModShotForm(context, codimp, parent);
    case Kind::Yearly:
        return add ? static_cast<AppointmentDialog *>(new TAggYearForm(context, 0, parent))
                   : new TModYearForm(context, codimp, parent);
    case Kind::Monthly:
        return add ? static_cast<AppointmentDialog *>(new TAggMeseForm(context, 0, parent))
                   : new TModMeseForm(context, codimp, parent);
    case Kind::Weekly:
        return add ? static_cast<AppointmentDialog *>(new TAggWeekForm(context, 0, parent))
                   : new TModWeekForm(context, codimp, parent);
    }
    // Reached only for a Kind value outside the four cases, which gives the caller null.
    return nullptr;
}

} // namespace vk
