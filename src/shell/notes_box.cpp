/*
 * Turns stored notes into the box's lines and back: setStoredText records each break it replaces
 * with a newline, and storedText puts those same breaks back between the blocks, in order.
 */
#include "shell/notes_box.h"

#include <QTextBlock>

namespace kv {

void NotesBox::setStoredText(const QString& text) {
    breaks_.clear();
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            shown += c;
            continue;
        }
        // A CR followed by LF is one break: "a\r\nb\rc" shows three lines and records CR LF, then
        // CR.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            breaks_ << QStringLiteral("\r\n");
            ++i;
        } else {
            breaks_ << QString(c);
        }
        shown += u'\n';
    }
    setPlainText(shown);
}

QString NotesBox::storedText() const {
    QString out;
    qsizetype line = 0;
    // The blocks' own texts: toPlainText() would also turn no-break spaces into blanks.
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next(), ++line) {
        if (line > 0) out += line - 1 < breaks_.size() ? breaks_.at(line - 1) : QStringLiteral("\r\n");
        out += b.text();
    }
    return out;
}

}  // namespace kv
