/*
 * Swaps in a Qt message handler for the guard's lifetime. Messages collect in one static store,
 * shared by the handler and the guard, until the destructor replays them; a fatal one ends the
 * process at once.
 */
#include "DisplayConnection.h"

#include <QByteArray>
#include <QString>
#include <QMessageLogContext>

#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace velmora {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Qt's message handler is a plain function: what it holds back has to live outside it.
struct HeldMessages {
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> messages;
};

HeldMessages& Held()
{
    static HeldMessages held;
    return held;
}

void HoldOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Returning from a fatal message would let Qt abort, so the process leaves here. _Exit runs no
    // destructors or exit handlers, and the held messages are never printed.
    if (type == QtFatalMsg) {
        static const char line[] = "velmora: cannot open a display (set DISPLAY or WAYLAND_DISPLAY)\n";
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
        std::_Exit(1);
    }
    Held().messages.push_back({type, QByteArray(context.category ? context.category : ""), text});
}

} // namespace

DisplayConnectionGuard::DisplayConnectionGuard()
{
    Held().messages.clear();
    Held().previous = qInstallMessageHandler(HoldOrExit);
}

DisplayConnectionGuard::~DisplayConnectionGuard()
{
    // The previous handler must be back first, or the replayed messages would be held again.
    qInstallMessageHandler(Held().previous);
    for (const HeldMessage& message : std::exchange(Held().messages, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
}

} // namespace velmora
