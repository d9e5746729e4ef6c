/*
 * Implements the shell's registries: leave guards, refresh hooks, typed request servers and views,
 * each entry tied to an owner object and skipped or pruned once that owner is destroyed. runDialog
 * applies a hook registered for the dialog's class or one of its base classes, or else calls exec.
 * Walks over the registries iterate a copy, so handlers may add or remove entries while they run.
 */
#include "shell/ui/Shell.h"

#include "shell/ui/Section.h"
#include "shell/ui/ShellPart.h"

#include <QDialog>
#include <QHash>
#include <QWidget>

namespace vk {

namespace {
// Drops the entries whose owner is gone.
template <typename List> void prune(List &list)
{
    std::erase_if(list, [](const auto &e) { return e.owner.isNull(); });
}
} // namespace

Shell::Shell() = default;
Shell::~Shell() = default;

Shell *Shell::of(const QWidget *widget)
{
    // Walks up the parent chain, starting with the widget itself, and returns the first widget
    // that is also a Shell.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *shell = dynamic_cast<Shell *>(const_cast<QWidget *>(w)))
            return shell;
    return nullptr;
}

void Shell::setReadOnly(bool on)
{
    // Setting the same value again does nothing, so parts only hear real changes.
    if (on == m_readOnly)
        return;
    m_readOnly = on;
    applyReadOnly(on);
    for (ShellPart *p : parts())
        p->readOnlyChanged(on);
}

void Shell::addLeaveGuard(QObject *owner, LeaveGuard guard)
{
    Q_ASSERT(owner);
    m_guards.push_back({owner, std::move(guard)});
}

bool Shell::mayLeave(Leave reason)
{
    prune(m_guards);
    // A guard may add or drop guards while it asks: walk a copy.
    const auto guards = m_guards;
    // The first guard that returns false ends the walk; the guards after it are not asked.
    for (const auto &g : guards)
        if (g.owner && !g.call(reason))
            return false;
    return true;
}

void Shell::addRefreshHook(QObject *owner, std::function<void()> hook)
{
    Q_ASSERT(owner);
    m_refreshHooks.push_back({owner, std::move(hook)});
}

void Shell::setDialogHookFor(const QMetaObject *type, std::function<void(QDialog *)> hook)
{
    // An empty hook removes the entry for that type.
    if (hook)
        m_dialogHooks.insert(type, std::move(hook));
    else
        m_dialogHooks.remove(type);
}

void Shell::runDialog(int section, QDialog *dialog, const std::function<void()> &closed)
{
    AppState &s = state();
    const int previous = s.currentSection();
    s.setCurrentSection(section);
    const QMetaObject *type = dialog->metaObject();
    // Walks up the class chain, so a hook set for QDialog catches every dialog that has no hook of
    // its own.
    while (type && !m_dialogHooks.contains(type))
        type = type->superClass();
    if (type)
        m_dialogHooks.value(type)(dialog);
    else
        dialog->exec();
    if (closed)
        closed();
    // The dialog is deleted only after closed has run, so closed can still read it.
    delete dialog;
    // The previous section comes back only if nothing changed the current section while the dialog
    // was open.
    if (s.currentSection() == section)
        s.setCurrentSection(previous);
    relayout();
    runTabChange();
}

bool Shell::refreshAll()
{
    if (!mayLeave(Leave::RefreshAll))
        return false;
    refreshViews();
    return true;
}

void Shell::refreshViews()
{
    prune(m_refreshHooks);
    const auto hooks = m_refreshHooks;
    for (const auto &h : hooks)
        if (h.owner)
            h.call();
}

bool Shell::route(std::type_index type, const void *request, Route how)
{
    prune(m_servers);
    const auto servers = m_servers;
    // Watchers see every matching request first; their return values are ignored, so they never
    // take it.
    for (const Server &s : servers)
        if (s.watcher && s.type == type && s.owner)
            s.handle(request);
    bool taken = false;
    // With Route::All every matching server handles the request; otherwise the first server that
    // returns true ends the walk, and FirstAndShow also brings that server's section forward when
    // it has one (section >= 0).
    for (const Server &s : servers) {
        if (s.watcher || s.type != type || !s.owner)
            continue;
        if (!s.handle(request))
            continue;
        taken = true;
        if (how == Route::All)
            continue;
        if (how == Route::FirstAndShow && s.section >= 0)
            setActiveSection(s.section);
        break;
    }
    return taken;
}

QObject *Shell::viewOwner(std::type_index type) const
{
    for (const View &v : m_views)
        if (v.type == type && v.owner)
            return v.owner;
    return nullptr;
}

namespace {
const Section *sectionAround(const QObject *o)
{
    for (; o; o = o->parent())
        if (auto *s = qobject_cast<const Section *>(o))
            return s;
    return nullptr;
}
} // namespace

void Shell::bringForward(const QObject *inside)
{
    if (const Section *s = sectionAround(inside))
        setActiveSection(s->index());
}

bool Shell::inFront(const QObject *inside) const
{
    const Section *s = sectionAround(inside);
    return s && activeSection() == s->index();
}

void *Shell::findView(std::type_index type) const
{
    for (const View &v : m_views)
        if (v.type == type && v.owner)
            return v.view;
    return nullptr;
}

} // namespace vk
