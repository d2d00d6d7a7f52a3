#pragma once
// The one way a file, a page or a mail is opened: through the shell's watched open, and when no
// program opens it, now or when the desktop's opener gives up, the user is told in one form what
// was not opened, what it needs and where it is.
#include <QString>
#include <functional>

namespace kv {

class MessageService;

struct NotOpened {
    QString what;   // "the help page"
    QString needs;  // "The help is a web page: it needs a web browser."
    QString where;  // "The page is " and the page's path
    QString title;  // the message box's
};

QString notOpenedText(const NotOpened& said);

// A watched open: it starts the opening and returns false when nothing could be started; it runs
// the function it is given, later and at most once, when the program started reports that it
// could not open it.
using WatchedOpen = std::function<bool(std::function<void()> failed)>;

// Runs the open and says `said` through `messages` when it fails, now or later. False when it
// failed now.
bool openSaying(MessageService& messages, const NotOpened& said, const WatchedOpen& open);

}  // namespace kv
