#include "platform/opening.h"

#include "platform/messages.h"

namespace kv {

QString notOpenedText(const NotOpened& said) {
    return QStringLiteral("No program on this computer could open %1, so it is not shown. %2\n\n%3")
        .arg(said.what, said.needs, said.where);
}

bool openSaying(MessageService& messages, const NotOpened& said, const WatchedOpen& open) {
    // The later report comes after the caller (a window, maybe closed by then) is done: it holds
    // only the message service, which lives as long as the platform.
    const auto say = [&messages, said] {
        messages.message(notOpenedText(said), said.title, MsgButtons::OK, MsgIcon::Exclamation);
    };
    if (open(say)) return true;
    say();
    return false;
}

}  // namespace kv
