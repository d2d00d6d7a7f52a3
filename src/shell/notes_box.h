#pragma once
// A notes box over text that is stored with CR LF line breaks. The box shows each stored break
// (CR LF, or a CR or LF alone) as a new line and gives back the text with the breaks as they
// were stored, so showing notes and saving them again changes none of their characters; a line
// break typed in the box is stored as CR LF. Tab and Shift+Tab move the focus on, as in every
// other control, so the box never holds the keyboard; notes take no tab characters.
#include <QPlainTextEdit>
#include <QStringList>

namespace kv {

class NotesBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NotesBox(QWidget* parent = nullptr) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

    void setStoredText(const QString& text);
    QString storedText() const;

private:
    QStringList breaks_;  // the stored break after each shown line, in order
};

}  // namespace kv
