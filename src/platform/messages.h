#pragma once
// Message boxes. Button sets, icons and answers are numbers: callers build style values from
// them and compare answers against them.
#include <QString>
#include <optional>

namespace kv {

// Button sets, numbered as the low bits of a style value.
enum class MsgButtons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };

enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };

// The answer codes.
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// A style value such as 4 + 32 + 256 (YesNo, question, second button default), split up.
struct MsgStyle {
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    int defaultButton = 1;  // 1-based, within the set's buttons
};

// Unknown button or icon bits give OK and no icon; a default past the set's last button gives 1.
MsgStyle msgStyleFromVb(int style);

// The answers a set offers, left to right.
int buttonCount(MsgButtons buttons);
MsgResult buttonAnswer(MsgButtons buttons, int position);  // position 1-based; out of range gives 1
bool offers(MsgButtons buttons, MsgResult answer);
// What a box answers when it is dismissed without a button: Cancel, else No, else the first button.
MsgResult dismissAnswer(MsgButtons buttons);
// What a question's No does to the user's work.
enum class NoAnswer {
    Keeps,     // No leaves things as they are (a delete not made, a page not viewed)
    Discards,  // No throws work away (edits not saved)
};
// What Escape, or closing the box, answers: Cancel where the set offers it; else No where No
// keeps; else a box of one button answers it. Nothing (the box stays open) where the only way
// out would throw work away or do something.
std::optional<MsgResult> escapeAnswer(MsgButtons buttons, NoAnswer no);
// Where the answer stands in the set, 1-based; 0 when the set does not offer it.
int buttonPosition(MsgButtons buttons, MsgResult answer);

QString toString(MsgButtons buttons);
QString toString(MsgIcon icon);
QString toString(MsgResult result);

class MessageService {
public:
    virtual ~MessageService() = default;

    // An empty title means the box has no title of its own (the program's name is shown).
    // Escape, or closing the box, gives escapeAnswer(buttons, no), or leaves the box open.
    virtual MsgResult message(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon,
                              int defaultButton = 1, NoAnswer no = NoAnswer::Keeps) = 0;
    virtual void beep() = 0;

    // The short call shape: text, style value (buttons + icon + default button), title.
    MsgResult msgBox(const QString& text, int style = 0, const QString& title = QString());

    // A question whose Yes or OK takes stored data away (a delete, a restore or copy over it, a
    // replace): the answer that keeps it (Cancel, else No) is the default button, so a Return
    // meant for something else, or pressed twice, deletes nothing.
    MsgResult askBeforeDeleting(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon);

    // A question whose No throws the user's work away (whether to save the changes): Yes is the
    // default, and without a Cancel Escape does not answer it: it stays until Yes or No is chosen.
    MsgResult askBeforeDiscarding(const QString& text, const QString& title, MsgButtons buttons, MsgIcon icon);
};

}  // namespace kv
