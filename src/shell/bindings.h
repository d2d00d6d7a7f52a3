#pragma once
// A window's table of (control, record field) pairs, declared once, used both to show a record
// in the controls and to store the controls into a record. The control's type chooses how: a
// text box or an editable list box shows the field as shown and stores the text trimmed; a tick
// box a flag (or a 0/1 number); a caption label its caption; a notes box its text with the stored
// line breaks. Anything else binds a pair of functions. Every text box bound is held to the
// letters a team file can store and to its field's width, so a box never shows more than is
// stored.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QValidator>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "shell/notes_box.h"
#include "shell/trigger_label.h"
#include "teamdata/record.h"
#include "teamdata/text.h"

namespace kv {

// What a box keeps of an edit, given its text before and after and the cursor after what the edit
// put in. Where the edit went is the part of the text before that it replaced (`replaced`: the
// selection, or the cursor with none) when the texts agree with that; else what both texts share
// at either end is kept (what follows the cursor was there before, and a character is never split
// from its other half). So a figure pasted over a selected one starting with the same digit is
// taken whole as pasted, never read from its second character. Of what the edit put in, only the
// letters the box takes and only as many as the width leaves room for beside the rest: the head
// of a paste stays. A text over the width, written by the window, can so be shortened but never
// lengthened by an edit.
// The letters a box takes: those a team file can store, or those of a figure it stores as a
// number, so that what it shows is the number stored: digits and one decimal point, a comma
// going in as the point. A whole number (Digits) takes the point too, so that "2.5" is never read as 25; only its digits before
// the point count against the width, and once the box is left (or saved) it shows the whole
// number stored (wholeFigureText). A number with decimals (Decimal) keeps them as typed.
enum class Letters { Storable, Digits, Decimal };
struct KeptEdit {
    QString text;             // the text with what it keeps
    qsizetype cursor = 0;     // after what it kept of the edit
    QString kept;             // what it kept of what the edit put in
    QString letters;          // the letters it left out that the box does not take
    qsizetype pastWidth = 0;  // the characters it left out past the width
    qsizetype pastFigure = 0; // in a figure, the characters after the letter that ended it
    bool leftOut() const { return !letters.isEmpty() || pastWidth > 0 || pastFigure > 0; }
};
struct EditPlace {
    qsizetype from = 0, to = 0;  // the part of the text before that the edit replaced
};
KeptEdit keepWhatFits(const QString& before, const QString& after, qsizetype cursor, qsizetype width, Letters letters,
                      std::optional<EditPlace> replaced = std::nullopt);

// What a whole number's box shows once left: the number its text reads as, rounded as Save
// rounds it (halves to the even neighbour: "2.5" shows 2, "3.5" shows 4). Nothing for a text
// without a decimal point, or one beyond a 16-bit field, which Save refuses with its own words.
std::optional<QString> wholeFigureText(const QString& text);

// Holds what the user types into a box that a team file stores to what the file can hold, by
// one rule for every edit, typed, pasted or dropped (keepWhatFits): a letter its single-byte text
// has no byte for (it would be stored as "?"), or in a box of a figure anything but the figure's
// digits and its one decimal point, is left out (a figure ends at the first such letter once it
// has begun, so no digits join across it), and with a limit (the field's width) what goes
// past it; the rest of the edit goes in, one step for Undo as any edit. An edit of which nothing
// can go in is refused. A text the window writes (setText, setBoxText) stands whole: a stored
// name must not be cut just by showing it. What it leaves out it says in a notice beside the box
// (sayRefused). A screen reader's edit is an edit as typed (installBoxAccess).
class StoredTextLimit final : public QValidator {
public:
    static constexpr qsizetype kAnyLength = -1;
    explicit StoredTextLimit(QLineEdit* box, qsizetype limit = kAnyLength, Letters letters = Letters::Storable);
    // Holds the box to at most this many characters too (the tighter limit stands).
    void narrowTo(qsizetype limit) const;
    qsizetype limit() const { return limit_; }
    // For a box whose field changes with the view (a grid's cell).
    void setLimit(qsizetype limit) { limit_ = limit; }
    void setLetters(Letters letters) { letters_ = letters; }
    Letters letters() const { return letters_; }
    State validate(QString& input, int& pos) const override;
    // A whole number's box shows the number Save stores (wholeFigureText), as an edit of its own
    // that one undo takes back. Runs as the focus leaves for another control and before a save;
    // a text the window wrote stands.
    void settle() const;
    // Puts in now what the last edit kept of itself, rather than once the events queued are done:
    // an edit made from outside the box's own keys (a screen reader's) ends with the box as kept.
    void putKeptPart() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What an edit taken in part keeps: it goes in as an edit of the box's own once the box has
    // taken the whole edit back, before anything else reaches the box.
    struct KeptPart {
        QString before;  // the box's text it goes into
        qsizetype from = 0, to = 0;
        QString kept;
        QString said;
    };

    QLineEdit* box_;
    mutable qsizetype limit_;
    Letters letters_;
    mutable QString previous_;  // the box's text before the edit under way
    mutable QString refusal_;   // what an edit refused whole says
    mutable QString leftOut_;   // what an edit taken in part says, once its text is in
    mutable std::optional<KeptPart> keptPart_;
    EditPlace editPlace_;  // where the box's next edit goes: its selection, or its cursor
    mutable bool settling_ = false;
};

// A screen reader's edits of a line edit (insert, replace, delete, or a new value) go in as typing
// and pasting do: the part replaced is selected and what comes goes in over it, so the box's rule,
// its length limit and its edit signals hold as for a paste. Qt's own interface would set the
// whole text, which the rule takes for the window's own and lets through whole. The App installs
// it at start, before a box can be read; a StoredTextLimit installs it too (once).
void installBoxAccess();

// Every whole number's box of the window shows the number Save stores: what a save runs first.
void settleFigures(const QWidget* window);

// What a box says it left out: the letters it does not take (a team file cannot store them, or
// they are no part of a figure), and how many characters went past the width. The parts, each
// alone:
QString leftOutMessage(const QString& letters, qsizetype width, qsizetype pastWidth, Letters taken = Letters::Storable,
                       qsizetype pastFigure = 0);
QString unstorableLettersMessage(const QString& letters);
QString notAFigureMessage(const QString& letters, Letters taken);
QString tooLongMessage(qsizetype width, qsizetype pastWidth);

// Says what a box refused in a notice beside it, one per window: placed where it covers no other
// control when there is room near the box, and letting every click through to what lies under
// it, so a click meant for the next box reaches that box. It goes when the box loses the focus.
void sayRefused(QWidget* box, const QString& text);
// The window's notice, shown or not (nullptr before the first).
QLabel* refusalNotice(const QWidget* window);

// Holds a box that stores into a team file to the letters the file can store and, given a
// width, to that many characters. A line edit gets a StoredTextLimit (one it has already stays,
// its limit narrowed to the width), an editable list box the same on its edit line; a notes box
// keeps of what comes in by the same rule, a line break stored as two characters (CR LF), and
// says what it left out. RecordBinding does this for every box it binds, with the field's width;
// a box stored another way is given it where it is made.
void holdToStoredText(QLineEdit* box, qsizetype width = StoredTextLimit::kAnyLength);
void holdToStoredText(QComboBox* box, qsizetype width = StoredTextLimit::kAnyLength);
void holdToStoredText(NotesBox* box, qsizetype width = StoredTextLimit::kAnyLength);

// Writing the text a control already holds runs nothing. A box written shows the start of its text.
void setBoxText(QLineEdit* box, const QString& text);
void setBoxText(QComboBox* box, const QString& text);
void setBoxText(QPlainTextEdit* box, const QString& text);

// How a typed text goes into its field.
enum class Typed { Trimmed, AsTyped };
// How a stored text shows: as shown (cut at the first NUL, blanks trimmed) or with its padding.
enum class Shown { Trimmed, Padded };

// A stored text field as a control shows it.
QString shownField(const QString& stored, Shown shown);

template <class Rec>
class RecordBinding {
public:
    using Show = std::function<void(const Rec&, Shown)>;
    using Store = std::function<void(Rec&)>;

    RecordBinding& bind(QLineEdit* box, TextField f, Typed typed = Typed::Trimmed) {
        holdToStoredText(box, widthOf(f));
        return bind([box, f](const Rec& r, Shown s) { setBoxText(box, shownField(r.get(f), s)); },
                    [box, f, typed](Rec& r) { r.set(f, stored(box->text(), typed)); });
    }
    RecordBinding& bind(QComboBox* box, TextField f, Typed typed = Typed::Trimmed) {
        holdToStoredText(box, widthOf(f));
        return bind([box, f](const Rec& r, Shown s) { setBoxText(box, shownField(r.get(f), s)); },
                    [box, f, typed](Rec& r) { r.set(f, stored(box->currentText(), typed)); });
    }
    // Notes: the stored line breaks come back as they were; the text is stored trimmed.
    RecordBinding& bind(NotesBox* box, TextField f) {
        holdToStoredText(box, widthOf(f));
        return bind(
            [box, f](const Rec& r, Shown s) {
                const QString text = shownField(r.get(f), s);
                if (box->storedText() != text) box->setStoredText(text);
            },
            [box, f](Rec& r) { r.set(f, trimBlanks(box->storedText())); });
    }
    RecordBinding& bind(QCheckBox* box, FlagField f) {
        return bind([box, f](const Rec& r, Shown) { box->setChecked(r.get(f)); },
                    [box, f](Rec& r) { r.set(f, box->isChecked()); });
    }
    // A 0/1 number: only 1 ticks the box.
    RecordBinding& bind(QCheckBox* box, I16Field f) {
        return bind([box, f](const Rec& r, Shown) { box->setChecked(r.get(f) == 1); },
                    [box, f](Rec& r) { r.set(f, static_cast<qint16>(box->isChecked() ? 1 : 0)); });
    }
    RecordBinding& bind(TriggerLabel* label, TextField f) {
        return bind([label, f](const Rec& r, Shown s) { label->setCaption(shownField(r.get(f), s)); },
                    [label, f](Rec& r) { r.set(f, label->text()); });
    }
    RecordBinding& bind(Show show, Store store) {
        rows_.push_back({std::move(show), std::move(store)});
        return *this;
    }

    void show(const Rec& r, Shown shown = Shown::Trimmed) const {
        for (const Row& row : rows_) row.show(r, shown);
    }
    void store(Rec& r) const {
        for (const Row& row : rows_) row.store(r);
    }

private:
    // A field stores one byte per character.
    static qsizetype widthOf(TextField f) { return static_cast<qsizetype>(f.width); }
    static QString stored(const QString& text, Typed typed) {
        return typed == Typed::Trimmed ? trimBlanks(text) : text;
    }
    struct Row {
        Show show;
        Store store;
    };
    std::vector<Row> rows_;
};

}  // namespace kv
