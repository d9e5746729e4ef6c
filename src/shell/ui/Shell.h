#pragma once

#include "shell/AppState.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>
#include <typeindex>
#include <vector>

class QAbstractButton;
class QDialog;
class QGroupBox;
class QMenu;
class QPoint;
class QWidget;

namespace vk {

class ShellPart;

// What the shell is about to do that leaves the current work behind: the
// leave guards are asked first (an unsaved note offers to be saved).
enum class Leave { Exit, WorkFolderChange, BackupRestore, Lock, RefreshAll };

// Title-bar buttons that belong to a part (it connects, shows and hides them).
enum class TitleButton { RefreshAll, MigrationNotice };

// The organizer's shell as its parts see it: sections, services and dialogs
// hold a Shell& and never the main window itself. The main window implements
// it; tests implement it with a small stand-in.
//
// Sections plug in with one line in src/app/ui/Sections.cpp and receive the
// shell there. What a part can do through it:
//  - the shared state (archive, settings, agenda date and its change signal,
//    colours, flags): state();
//  - the window: active section, tab change, title caption, relayout,
//    settings reload, table menu, hints, title-bar buttons, the options
//    page's boxes, the tray, ending the program;
//  - hooks it registers: leave guards (asked before exit, work-folder
//    change, backup/restore, lock and refresh-all), refresh-all hooks (run in
//    registration order by "Aggiorna tutto"), and the ShellPart virtuals
//    (start-up steps, settings loaded, read-only switch, ...);
//  - typed requests between parts: a part serves a request type, another
//    hands it one (request(), requestAndShow() also brings the serving section
//    forward, announce() reaches every server);
//  - typed views: a part provides an interface (for instance the day
//    agenda's DayAgendaView) that others find by type.
// Everything registered with an owner goes away with its owner.
class Shell {
public:
    Shell();
    virtual ~Shell();
    Shell(const Shell &) = delete;
    Shell &operator=(const Shell &) = delete;

    // The shell a widget lives in (its own window or one of its ancestors);
    // nullptr for a widget outside any shell.
    static Shell *of(const QWidget *widget);

    virtual AppState &state() = 0;
    // The parent of the parts' dialogs and message boxes.
    virtual QWidget *dialogParent() = 0;

    // Sections, by the index each was given in tab order (the shell does
    // not know them by name). setActiveSection() ignores a hidden tab.
    virtual int activeSection() const = 0;
    virtual void setActiveSection(int index) = 0;
    // The section that holds a part's widget or object (a box of the
    // options tab, a section providing a view): brought forward, or asked
    // whether it is the active one. Nothing, and false, for an object in no
    // section.
    void bringForward(const QObject *inside);
    bool inFront(const QObject *inside) const;
    // The tab change handling of the active tab, run again (after a dialog).
    virtual void runTabChange() = 0;

    // Window.
    virtual void setCaption(const QString &text) = 0;  // the title bar's caption
    virtual void relayout() = 0;                        // the layout rules
    virtual void reloadSettings() = 0;                  // reads the settings row, every part applies it
    virtual void showTableMenu(const QPoint &globalPos) = 0;
    virtual void showHint(const QString &message) = 0;
    virtual QAbstractButton *titleButton(TitleButton which) = 0;
    // A box of the options tab ("Opzioni") for a part's own settings.
    virtual QGroupBox *addOptionsBox(const QString &title, const QString &objectName, bool rightColumn) = 0;
    // A group of the special menu of the options tab, by the group's
    // objectName: the window places the groups and keeps each hidden until
    // something is put in it; the part that owns a group gives it a layout
    // and its controls. The shared "Varie ed eventuali" comes with a
    // QVBoxLayout (addSpecialMenu() puts buttons there). nullptr without an
    // options tab or for a name the menu does not have.
    virtual QGroupBox *specialGroup(const QString &objectName) = 0;
    // A button of "Varie ed eventuali" that opens a menu (icon: a name of
    // the icon set); the part fills the menu. Plugging in another part's
    // entries is one line, for instance:
    //   CalendarTransfer::addEntries(shell.addSpecialMenu("Calendari", "SpeedButton_Calendari", "calendar"), shell);
    virtual QMenu *addSpecialMenu(const QString &caption, const QString &objectName,
                                  const QString &icon = QStringLiteral("special")) = 0;

    // Tray and coming forward.
    virtual void setTrayAnimation(bool on) = 0;
    virtual void restoreFromTray() = 0;   // as the tray menu's "Apri Velmora Organizer"
    virtual void comeForward() = 0;       // the window appears (appear timer)

    // Ending. requestExit() runs the exit procedure (leave guards, then the
    // parts' exit questions); true when the program ends. terminateNow()
    // ends without asking (during the start-up: once it is over).
    virtual bool requestExit() = 0;
    virtual void terminateNow() = 0;
    virtual bool terminateRequested() const = 0;

    // Parts without a page (the alarm clock, ...).
    void addService(ShellPart *part) { m_services.append(part); }

    // Read-only mode: every part hears ShellPart::readOnlyChanged() and
    // removes its editing controls; the shell hides what is its own.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    // Leave guards: false from any of them stops what was about to happen.
    using LeaveGuard = std::function<bool(Leave)>;
    void addLeaveGuard(QObject *owner, LeaveGuard guard);
    bool mayLeave(Leave reason);

    // "Aggiorna tutto": the leave guards, then every hook in the order added.
    void addRefreshHook(QObject *owner, std::function<void()> hook);
    bool refreshAll();
    // Another program changed the archive: every refresh hook runs, without
    // the leave guards (nothing is left behind). A hook therefore reads its
    // lists again and keeps whatever is being edited as it is.
    void refreshViews();

    // Runs a dialog of a section and deletes it: the dialog wears the
    // section's colour (the current section colour comes back afterwards
    // when nobody changed it meanwhile); closed() runs once it is closed,
    // before it goes (to read what it did); then the window layout is
    // recomputed and the active tab's change handling runs again.
    void runDialog(int section, QDialog *dialog, const std::function<void()> &closed = {});
    // Tests: the dialogs of type D (or derived from it) that runDialog() of
    // this shell runs are handed to hook instead of a modal loop; the hook of
    // the most derived type wins. nullptr takes the hook away.
    template <typename D> void setDialogHook(std::function<void(D *)> hook)
    {
        setDialogHookFor(&D::staticMetaObject,
                         hook ? [h = std::move(hook)](QDialog *d) { h(static_cast<D *>(d)); }
                              : std::function<void(QDialog *)>());
    }

    // Typed requests. A server answers true when it took the request.
    template <typename R>
    void serve(QObject *owner, int section, std::function<bool(const R &)> handler)
    {
        m_servers.push_back({std::type_index(typeid(R)), owner, section,
                             [h = std::move(handler)](const void *r) { return h(*static_cast<const R *>(r)); },
                             false});
    }
    // Sees every request of the type before the servers, taking none.
    template <typename R> void watch(QObject *owner, std::function<void(const R &)> watcher)
    {
        m_servers.push_back({std::type_index(typeid(R)), owner, -1,
                             [w = std::move(watcher)](const void *r) {
                                 w(*static_cast<const R *>(r));
                                 return false;
                             },
                             true});
    }
    template <typename R> bool request(const R &r) { return route(typeid(R), &r, Route::First); }
    template <typename R> bool requestAndShow(const R &r) { return route(typeid(R), &r, Route::FirstAndShow); }
    template <typename R> void announce(const R &r) { route(typeid(R), &r, Route::All); }

    // Typed views.
    template <typename T> void provide(QObject *owner, T *view)
    {
        m_views.push_back({std::type_index(typeid(T)), owner, view});
    }
    template <typename T> T *find() const { return static_cast<T *>(findView(typeid(T))); }
    // The section that provides the view T, brought forward or asked
    // whether it is the active one (a part shows "the day agenda" without
    // knowing its tab).
    template <typename T> void showView() { bringForward(viewOwner(typeid(T))); }
    template <typename T> bool viewInFront() const { return inFront(viewOwner(typeid(T))); }

protected:
    // Every part: the sections in tab order, then the services.
    virtual QList<ShellPart *> parts() const = 0;
    QList<ShellPart *> services() const { return m_services; }
    // The shell's own share of the read-only switch.
    virtual void applyReadOnly(bool on) = 0;

private:
    enum class Route { First, FirstAndShow, All };
    struct Server {
        std::type_index type;
        QPointer<QObject> owner;
        int section;
        std::function<bool(const void *)> handle;
        bool watcher;
    };
    struct View {
        std::type_index type;
        QPointer<QObject> owner;
        void *view;
    };
    template <typename E> struct Hook {
        QPointer<QObject> owner;
        E call;
    };

    void setDialogHookFor(const QMetaObject *type, std::function<void(QDialog *)> hook);
    bool route(std::type_index type, const void *request, Route how);
    void *findView(std::type_index type) const;
    QObject *viewOwner(std::type_index type) const;

    QList<ShellPart *> m_services;
    std::vector<Server> m_servers;
    std::vector<View> m_views;
    std::vector<Hook<LeaveGuard>> m_guards;
    std::vector<Hook<std::function<void()>>> m_refreshHooks;
    QHash<const QMetaObject *, std::function<void(QDialog *)>> m_dialogHooks;
    bool m_readOnly = false;
};

} // namespace vk
