/*
 * Maps message-box styles and buttons to answers. kSets fixes each button set's answers in their
 * on-screen order, and every lookup goes through setOf, which falls back to the OK set for a value
 * it lacks. The MessageService helpers turn a numeric style, or the intent to delete or discard,
 * into a call to message with a chosen default button.
 */
#include "platform/messages.h"

#include <array>

namespace kv {

namespace {

// answers holds count entries in button order; the slots past count are never read.
struct ButtonSet {
    MsgButtons buttons;
    std::array<MsgResult, 3> answers;
    int count;
};

constexpr std::array<ButtonSet, 6> kSets{{
    {MsgButtons::OK, {MsgResult::OK}, 1},
    {MsgButtons::OKCancel, {MsgResult::OK, MsgResult::Cancel}, 2},
    {MsgButtons::AbortRetryIgnore, {MsgResult::Abort, MsgResult::Retry, MsgResult::Ignore}, 3},
    {MsgButtons::YesNoCancel, {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}, 3},
    {MsgButtons::YesNo, {MsgResult::Yes, MsgResult::No}, 2},
    {MsgButtons::RetryCancel, {MsgResult::Retry, MsgResult::Cancel}, 2},
}};

const ButtonSet& setOf(MsgButtons buttons) {
    for (const auto& set : kSets)
        if (set.buttons == buttons) return set;
    // A button value missing from kSets is treated as the OK set, with one button answering OK.
    return kSets[0];
}

}  // namespace

// Decodes a numeric style: the low four bits pick the buttons, bits 0x70 the icon, bits 8 and 9
// the default button. Style 292 (256 + 32 + 4) has icon bits 32, so Question, and default bits 1,
// so button 2 is the default if the set from bits 4 has at least two buttons. A negative style
// keeps MsgStyle's defaults.
MsgStyle msgStyleFromVb(int style) {
    MsgStyle result;
    const int buttonBits = style & 0x0F;
    const int iconBits = style & 0x70;
    const int defaultBits = (style >> 8) & 0x03;
    if (style >= 0 && buttonBits <= static_cast<int>(MsgButtons::RetryCancel))
        result.buttons = static_cast<MsgButtons>(buttonBits);
    if (style >= 0) {
        switch (iconBits) {
            case 16: result.icon = MsgIcon::Critical; break;
            case 32: result.icon = MsgIcon::Question; break;
            case 48: result.icon = MsgIcon::Exclamation; break;
            case 64: result.icon = MsgIcon::Information; break;
            default: break;
        }
        // The default is taken only when the set has that many buttons; otherwise MsgStyle's own
        // default stays.
        if (defaultBits + 1 <= buttonCount(result.buttons)) result.defaultButton = defaultBits + 1;
    }
    return result;
}

int buttonCount(MsgButtons buttons) { return setOf(buttons).count; }

MsgResult buttonAnswer(MsgButtons buttons, int position) {
    const auto& set = setOf(buttons);
    // A position out of range falls back to the first button, so position 3 of OKCancel gives OK.
    if (position < 1 || position > set.count) position = 1;
    return set.answers[static_cast<size_t>(position - 1)];
}

bool offers(MsgButtons buttons, MsgResult answer) { return buttonPosition(buttons, answer) != 0; }

// Closing without a choice maps to Cancel, else No, else the first button: YesNo gives No, and
// AbortRetryIgnore gives Abort.
MsgResult dismissAnswer(MsgButtons buttons) {
    if (offers(buttons, MsgResult::Cancel)) return MsgResult::Cancel;
    if (offers(buttons, MsgResult::No)) return MsgResult::No;
    return buttonAnswer(buttons, 1);
}

// Unlike dismissAnswer, Escape may give no answer: YesNo gives No only with NoAnswer::Keeps, and a
// set of several buttons without Cancel or No, such as AbortRetryIgnore, gives none.
std::optional<MsgResult> escapeAnswer(MsgButtons buttons, NoAnswer no) {
    if (offers(buttons, MsgResult::Cancel)) return MsgResult::Cancel;
    if (offers(buttons, MsgResult::No)) return no == NoAnswer::Keeps ? std::optional(MsgResult::No) : std::nullopt;
    if (buttonCount(buttons) == 1) return buttonAnswer(buttons, 1);
    return std::nullopt;
}

// The position is 1-based, and 0 means the set lacks the answer; offers relies on that 0.
int buttonPosition(MsgButtons buttons, MsgResult answer) {
    const auto& set = setOf(buttons);
    for (int i = 0; i < set.count; ++i)
        if (set.answers[static_cast<size_t>(i)] == answer) return i + 1;
    return 0;
}

QString toString(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::OK: return QStringLiteral("OK");
        case MsgButtons::OKCancel: return QStringLiteral("OKCancel");
        case MsgButtons::AbortRetryIgnore: return QStringLiteral("AbortRetryIgnore");
        case MsgButtons::YesNoCancel: return QStringLiteral("YesNoCancel");
        case MsgButtons::YesNo: return QStringLiteral("YesNo");
        case MsgButtons::RetryCancel: return QStringLiteral("RetryCancel");
    }
    return QStringLiteral("?");
}

QString toString(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None: return QStringLiteral("None");
        case MsgIcon::Critical: return QStringLiteral("Critical");
        case MsgIcon::Question: return QStringLiteral("Question");
        case MsgIcon::Exclamation: return QStringLiteral("Exclamation");
        case MsgIcon::Information: return QStringLiteral("Information");
    }
    return QStringLiteral("?");
}

QString toString(MsgResult result) {
    switch (result) {
        case MsgResult::OK: return QStringLiteral("OK");
        case MsgResult::Cancel: return QStringLiteral("Cancel");
        case MsgResult::Abort: return QStringLiteral("Abort");
        case MsgResult::Retry: return QStringLiteral("Retry");
        case MsgResult::Ignore: return QStringLiteral("Ignore");
        case MsgResult::Yes: return QStringLiteral("Yes");
        case MsgResult::No: return QStringLiteral("No");
    }
    return QStringLiteral("?");
}

MsgResult MessageService::msgBox(const QString& text, int style, const QString& title) {
    const MsgStyle s = msgStyleFromVb(style);
    return message(text, title, s.buttons, s.icon, s.defaultButton);
}

// The default button is the one dismissAnswer picks, so it is the cautious answer: Cancel in
// YesNoCancel, No in YesNo.
MsgResult MessageService::askBeforeDeleting(const QString& text, const QString& title, MsgButtons buttons,
                                            MsgIcon icon) {
    return message(text, title, buttons, icon, buttonPosition(buttons, dismissAnswer(buttons)));
}

MsgResult MessageService::askBeforeDiscarding(const QString& text, const QString& title, MsgButtons buttons,
                                              MsgIcon icon) {
    // Default button 1, with NoAnswer::Discards, the value for which escapeAnswer gives no answer
    // rather than No.
    return message(text, title, buttons, icon, 1, NoAnswer::Discards);
}

}  // namespace kv
