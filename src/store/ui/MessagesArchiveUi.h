#pragma once

#include "platform/ui/Messages.h"
#include "store/ArchiveUi.h"

class QWidget;

namespace vk {

// The questions and notices of opening the archive as the organizer's
// message boxes.
class MessagesArchiveUi : public ArchiveUi {
public:
    explicit MessagesArchiveUi(QWidget *parent = nullptr) : m_parent(parent) {}
    bool question(const QString &text) override { return Messages::question(text, m_parent); }
    void information(const QString &text) override { Messages::information(text, m_parent); }
    void warning(const QString &text) override { Messages::warning(text, m_parent); }

private:
    QWidget *m_parent;
};

} // namespace vk
