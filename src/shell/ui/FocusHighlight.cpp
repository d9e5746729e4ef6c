/*
 * Recolours a watched field while it has the focus. On FocusIn the colour comes from the section
 * stored on the field by watch(), or from the current section for -1; a field outside any shell
 * gets a fixed colour. Base, text and placeholder colours are set from it. On FocusOut the field
 * gets a default-constructed QPalette.
 */
#include "shell/ui/FocusHighlight.h"

#include "appearance/TextContrast.h"
#include "shell/ui/Shell.h"

#include <QEvent>
#include <QWidget>

namespace vk {

namespace {
const char *const SectionProperty = "focusColourSection";
}

void FocusHighlight::watch(QWidget *field, int section)
{
    field->setProperty(SectionProperty, section);
    field->installEventFilter(this);
}

bool FocusHighlight::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        auto *w = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::FocusIn) {
            Shell *shell = Shell::of(w);
            const AppState *st = shell ? &shell->state() : nullptr;
            const int section = w->property(SectionProperty).toInt();
            // The same fallback colour as Dialog uses when there is no shell.
            const QColor colour = !st ? QColor(0xD2, 0xA6, 0xA6)
                                  : section >= 0 ? st->sectionColor(section)
                                                 : st->currentColor();
            const QColor text = st ? st->textOn(colour) : readableTextColour(colour);
            // The grey hint of an empty field ("Cerca") half-way to the
            // text colour, still readable on the section's colour.
            const QColor hint((text.red() + colour.red()) / 2 + (text.red() - colour.red()) / 4,
                              (text.green() + colour.green()) / 2 + (text.green() - colour.green()) / 4,
                              (text.blue() + colour.blue()) / 2 + (text.blue() - colour.blue()) / 4);
            QPalette p = w->palette();
            p.setColor(QPalette::Base, colour);
            p.setColor(QPalette::Text, text);
            p.setColor(QPalette::PlaceholderText, readableTextColour(colour, hint));
            w->setPalette(p);
        } else {
            w->setPalette(QPalette());
        }
    }
    // The event is passed on and never swallowed, so the field still handles its own focus.
    return QObject::eventFilter(watched, event);
}

} // namespace vk
