/*
 * Turns a plain line edit into a password field. A validator caps the length, input-method hints
 * keep the text out of prediction and auto-capitals, and a checkbox switches the masking on and
 * off. The box starts ticked, so the field starts masked.
 */
#include "app/ui/PasswordField.h"

#include "store/PasswordHash.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QValidator>

namespace vk {

namespace {
class LengthValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // Invalid, not Intermediate, means an edit or paste that would go past MaxLength (counted
        // by password::length) is refused, and the previous text stays.
        return password::length(input) <= password::MaxLength ? Acceptable : Invalid;
    }
};

void applyMask(QLineEdit *field, bool masked)
{
    field->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    // The characters are not dragged out, nor offered by a menu.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setDragEnabled(false);
}
} // namespace

void makePasswordField(QLineEdit *field, QCheckBox *maskBox)
{
    field->setValidator(new LengthValidator(field));
    field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    maskBox->setText(QStringLiteral("Maschera i caratteri"));
    maskBox->setToolTip(QStringLiteral("Rende illeggibile la password"));
    maskBox->setChecked(true);
    applyMask(field, true);
    // The connection's context is the field, so the lambda stops running once the field is
    // destroyed.
    QObject::connect(maskBox, &QCheckBox::toggled, field, [field](bool on) { applyMask(field, on); });
}

} // namespace vk
