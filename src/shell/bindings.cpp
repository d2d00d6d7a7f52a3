#include "shell/bindings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QPointer>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "shell/notes_box.h"
#include "shell/window.h"
#include "teamdata/numbers.h"

namespace kv {
namespace {

const QString kNoticeName = QStringLiteral("refusalNotice");
constexpr int kNoticeGap = 2;         // between the box and its notice
constexpr int kNoticeMaxWidth = 360;  // wider notices wrap
constexpr int kNoticeShownMs = 10000;

// What a user sees and clicks; a notice over one of these would hide it.
bool isControl(const QWidget* w) {
    return w->focusPolicy() != Qt::NoFocus || qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w);
}

QRect rectIn(const QWidget* window, const QWidget* w) { return {w->mapTo(window, QPoint(0, 0)), w->size()}; }

// The window a box belongs to: its own window of the program, or the top-level window (a
// manager is a window of its own inside the main window).
const QWidget* formOf(const QWidget* box) {
    for (const QWidget* w = box->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<const Window*>(w) || w->isWindow()) return w;
    return box->window();
}

// Where a notice of this size goes beside the box, in the coordinates of the window it is a child
// of: the first place near the box that lies in the part of the window the box is seen in and
// covers no other control of the box's form; with no such place (a dense form), the place near
// the box that covers the least of them.
QRect noticePlace(const QWidget* window, const QWidget* box, const QWidget* notice, QSize size) {
    const QRect b = rectIn(window, box);
    // A scrolled page is seen only through its viewport.
    QRect seen = window->rect();
    for (const QWidget* w = box->parentWidget(); w && w != window; w = w->parentWidget()) seen &= rectIn(window, w);

    std::vector<QRect> controls;
    const QWidget* form = formOf(box);
    for (const QWidget* w : form->findChildren<QWidget*>()) {
        if (w == notice || w == box || !w->isVisibleTo(form) || !isControl(w)) continue;
        if (box->isAncestorOf(w) || w->isAncestorOf(box)) continue;
        controls.push_back(rectIn(window, w));
    }
    const auto covered = [&](const QRect& r) {
        qint64 area = 0;
        for (const QRect& c : controls) {
            const QRect over = c & r;
            area += qint64(over.width()) * over.height();
        }
        return area;
    };
    const int below = b.bottom() + 1 + kNoticeGap;
    const int above = b.top() - kNoticeGap - size.height();
    const int middle = b.top() + (b.height() - size.height()) / 2;
    const int endAligned = b.right() + 1 - size.width();
    const QPoint tries[] = {
        {b.left(), below}, {endAligned, below}, {b.right() + 1 + kNoticeGap, middle},
        {b.left(), above}, {endAligned, above}, {b.left() - kNoticeGap - size.width(), middle},
    };
    std::optional<QRect> best;
    qint64 least = 0;
    for (const QPoint& at : tries) {
        const QRect r(at, size);
        if (!seen.contains(r)) continue;
        const qint64 area = covered(r);
        if (area == 0) return r;
        if (!best || area < least) {
            best = r;
            least = area;
        }
    }
    if (best) return *best;
    // Not even that fits in what is seen: below the box, inside the window.
    QRect r(QPoint(b.left(), below), size);
    if (r.bottom() > window->height() - 1 && above >= 0) r.moveTop(above);
    r.moveLeft(std::max(0, std::min(r.left(), window->width() - r.width())));
    return r;
}

// The notice of one window: a plain child of it, above its other children, that never takes the
// focus or a click (clicks go to the control under it).
class RefusalNotice final : public QLabel {
public:
    explicit RefusalNotice(QWidget* window) : QLabel(window) {
        setObjectName(kNoticeName);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setWordWrap(true);
        setFrameShape(QFrame::Box);
        setMargin(3);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::ToolTipBase);
        setForegroundRole(QPalette::ToolTipText);
        hide();
        shownFor_.setSingleShot(true);
        shownFor_.setInterval(kNoticeShownMs);
        connect(&shownFor_, &QTimer::timeout, this, &QWidget::hide);
        // It goes with the focus: the user has moved on.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (!box_ || !hasFocusOf(box_, now)) hide();
        });
    }

    void say(QWidget* box, const QString& text) {
        if (box_ != box) {
            if (box_) box_->removeEventFilter(this);
            box_ = box;
            box->installEventFilter(this);  // hidden with the box
        }
        setText(text);
        const QMargins m = contentsMargins();
        const int natural = fontMetrics().horizontalAdvance(text) + m.left() + m.right() + 2 * margin() + 2;
        const int width = std::min({natural, kNoticeMaxWidth, parentWidget()->width()});
        setGeometry(noticePlace(parentWidget(), box, this, QSize(width, heightForWidth(width))));
        raise();
        show();
        shownFor_.start();
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::Hide) hide();
        return false;
    }

private:
    // An editable list box holds the focus for its edit line.
    static bool hasFocusOf(const QWidget* box, const QWidget* focus) {
        for (const QWidget* w = box; w; w = w->focusProxy())
            if (w == focus) return true;
        return false;
    }

    QPointer<QWidget> box_;
    QTimer shownFor_;
};

}  // namespace

void sayRefused(QWidget* box, const QString& text) {
    QWidget* window = box->window();
    auto* notice = dynamic_cast<RefusalNotice*>(refusalNotice(window));
    if (!notice) notice = new RefusalNotice(window);
    notice->say(box, text);
}

QLabel* refusalNotice(const QWidget* window) {
    return window->findChild<QLabel*>(kNoticeName, Qt::FindDirectChildrenOnly);
}

QString shownField(const QString& stored, Shown shown) {
    return shownText(stored, NulTail::Cut, shown == Shown::Trimmed ? OuterBlanks::Trim : OuterBlanks::Keep);
}

namespace {

// Each character once, in quotes: an emoji is one character, not two halves.
QStringList quotedCharacters(const QString& letters) {
    QStringList named;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const qsizetype length = letters[i].isHighSurrogate() && i + 1 < letters.size() ? 2 : 1;
        const QString quoted = QLatin1Char('"') + letters.mid(i, length) + QLatin1Char('"');
        if (!named.contains(quoted)) named << quoted;
        i += length - 1;
    }
    return named;
}

bool isFigure(Letters taken) { return taken == Letters::Digits || taken == Letters::Decimal; }

}  // namespace

QString unstorableLettersMessage(const QString& letters) {
    return QStringLiteral("Team files can only hold Western European letters and signs: %1 cannot be stored.")
        .arg(quotedCharacters(letters).join(QStringLiteral(", ")));
}

QString notAFigureMessage(const QString& letters, Letters taken) {
    const QStringList named = quotedCharacters(letters);
    return (taken == Letters::Decimal
                ? QStringLiteral("This figure takes only digits and one decimal point: %1 %2 left out.")
                : QStringLiteral("This figure takes only digits: %1 %2 left out."))
        .arg(named.join(QStringLiteral(", ")), named.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

QString tooLongMessage(qsizetype width, qsizetype pastWidth) {
    const QString fit = width == 1 ? QStringLiteral("Only 1 character fits here: ")
                                   : QStringLiteral("Only %1 characters fit here: ").arg(width);
    return fit + (pastWidth == 1 ? QStringLiteral("1 more was left out.")
                                 : QStringLiteral("%1 more were left out.").arg(pastWidth));
}

QString leftOutMessage(const QString& letters, qsizetype width, qsizetype pastWidth, Letters taken,
                       qsizetype pastFigure) {
    QStringList parts;
    if (isFigure(taken) && !letters.isEmpty())
        parts << notAFigureMessage(letters, taken);
    if (pastFigure > 0)
        parts << (pastFigure == 1 ? QStringLiteral("The figure ends there: 1 more character was left out.")
                                  : QStringLiteral("The figure ends there: %1 more characters were left out.")
                                        .arg(pastFigure));
    else if (const QString named = unstorableCharacters(letters); !named.isEmpty())
        parts << unstorableLettersMessage(named);
    if (pastWidth > 0) parts << tooLongMessage(width, pastWidth);
    return parts.join(u' ');
}

namespace {

// The edit's place in the text before, when the text after is that text with the place replaced
// and the cursor after what went in.
bool editWentThere(const QString& before, const QString& after, qsizetype cursor, EditPlace at) {
    if (at.from < 0 || at.from > at.to || at.to > before.size()) return false;
    const qsizetype tail = before.size() - at.to;
    return after.size() >= at.from + tail && cursor == after.size() - tail &&
           QStringView(after).left(at.from) == QStringView(before).left(at.from) &&
           QStringView(after).right(tail) == QStringView(before).right(tail);
}

}  // namespace

KeptEdit keepWhatFits(const QString& before, const QString& after, qsizetype cursor, qsizetype width, Letters letters,
                      std::optional<EditPlace> replaced) {
    cursor = std::clamp<qsizetype>(cursor, 0, after.size());
    qsizetype head = 0, tail = 0;
    if (replaced && editWentThere(before, after, cursor, *replaced)) {
        head = replaced->from;
        tail = before.size() - replaced->to;
    } else {
        const qsizetype shorter = std::min(before.size(), after.size());
        while (tail < shorter && tail < after.size() - cursor &&
               after[after.size() - 1 - tail] == before[before.size() - 1 - tail])
            ++tail;
        while (head < shorter - tail && after[head] == before[head]) ++head;
    }
    // A character in two halves is kept or put in whole.
    if (head > 0 && after[head - 1].isHighSurrogate()) --head;
    if (tail > 0 && after[after.size() - tail].isLowSurrogate()) --tail;

    KeptEdit edit;
    const QStringView put = QStringView(after).mid(head, after.size() - head - tail);
    // A figure holds one decimal point at most: valOf would stop reading at a second one.
    bool point = QStringView(after).left(head).contains(u'.') || QStringView(after).right(tail).contains(u'.');
    edit.kept.reserve(put.size());
    for (qsizetype i = 0; i < put.size(); ++i) {
        const QChar c = put[i];
        bool takes = false;
        switch (letters) {
            case Letters::Storable: takes = isStorable(c); break;
            // A whole number takes its point too: left out, the digits on either side of it
            // would join into another number (2.5 into 25). A comma is the point of many
            // keyboards and their number pads, so it goes in as the point.
            case Letters::Digits:
            case Letters::Decimal: {
                const bool mark = c == u'.' || c == u',';
                takes = (c >= u'0' && c <= u'9') || (mark && !point);
                point = point || mark;
                break;
            }
        }
        if (takes) {
            edit.kept += c == u',' ? QChar(u'.') : c;
            continue;
        }
        edit.letters += c;
        if (c.isHighSurrogate() && i + 1 < put.size()) edit.letters += put[++i];
        // A figure ends at the first letter it cannot hold: the digits after it would join those
        // before it into another number ("2 runs, 1.5 hits" is 2, "6.2.5" 6.2).
        if (isFigure(letters) && !edit.kept.isEmpty()) {
            edit.pastFigure = put.mid(i + 1).toUcs4().size();
            break;
        }
    }
    if (width != StoredTextLimit::kAnyLength) {
        // Of a whole number only the digits before its point count: the point and what follows
        // it go as the box is left. Past the width, the rest of the edit goes from there, so no
        // digits after the cut join those before it.
        qsizetype room = width - (head + tail);
        qsizetype counted = edit.kept.size();
        if (letters == Letters::Digits) {
            const qsizetype headPoint = QStringView(after).left(head).indexOf(u'.');
            const qsizetype keptPoint = edit.kept.indexOf(u'.');
            const qsizetype behindPoint = QStringView(after).right(tail).indexOf(u'.');
            if (headPoint >= 0 || (keptPoint >= 0 && keptPoint <= width - head)) {
                counted = 0;  // all of it after the point, or its whole digits fit
            } else {
                // Cut before its point, what stays of the edit is whole digits and so is the
                // text behind it up to its own point.
                room = width - head - (behindPoint >= 0 ? behindPoint : tail);
                if (keptPoint >= 0) counted = keptPoint + 1;  // its point is cut
            }
        }
        room = std::max<qsizetype>(0, room);
        if (counted > room) {
            edit.pastWidth = edit.kept.size() - room;
            edit.kept.truncate(room);
        }
    }
    edit.text = after.left(head) + edit.kept + after.right(tail);
    edit.cursor = head + edit.kept.size();
    return edit;
}

std::optional<QString> wholeFigureText(const QString& text) {
    if (!text.contains(u'.')) return std::nullopt;
    bool overflow = false;
    const qint16 whole = toInt16HalfEven(valOf(text), &overflow);
    if (overflow) return std::nullopt;
    return QString::number(whole);
}

namespace {

// A line edit as a screen reader reads and edits it. Reading is as Qt's own interface reads; an
// edit goes in as typed: over the part it replaces, selected, so the box's rule sees an edit and
// not a text the window wrote.
class BoxAccess final : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    explicit BoxAccess(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(QString)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = box()->isReadOnly();
        state.editable = !state.readOnly;
        state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value && shown() && !box()->text().isEmpty()) return box()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override {
        if (t == QAccessible::Value) edit(0, characterCount(), text);
    }

    // Reading.
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset || !shown()) return {};
        return box()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !box()->hasSelectedText()) return;
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) box()->setSelection(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        if (!shown()) return none(startOffset, endOffset);
        return QAccessibleTextInterface::textBeforeOffset(at(offset), type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        if (!shown()) return none(startOffset, endOffset);
        return QAccessibleTextInterface::textAfterOffset(at(offset), type, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        if (!shown()) return none(startOffset, endOffset);
        return QAccessibleTextInterface::textAtOffset(at(offset), type, startOffset, endOffset);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;  // one font, one colour
        return {};
    }
    QRect characterRect(int offset) const override {
        const QString ch = text(offset, offset + 1);
        if (ch.isEmpty()) return {};
        // Where the text cursor stands is known (scrolled and aligned); a character stands as far
        // from it as the text between them is wide.
        const QLineEdit* b = box();
        const QFontMetrics fm(b->font());
        const QRect cursor = b->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = cursor.left() + fm.horizontalAdvance(b->text().left(offset)) -
                      fm.horizontalAdvance(b->text().left(b->cursorPosition()));
        return {b->mapToGlobal(QPoint(x, cursor.top())), QSize(fm.horizontalAdvance(ch), fm.height())};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        box()->setCursorPosition(endIndex);
        box()->setCursorPosition(startIndex);
    }

    // Editing.
    void deleteText(int startOffset, int endOffset) override { edit(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString& text) override { edit(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        edit(startOffset, endOffset, text);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(object()); }
    bool shown() const { return box()->echoMode() == QLineEdit::Normal; }
    int at(int offset) const { return offset == -2 ? cursorPosition() : offset; }  // -2: the cursor's
    static QString none(int* startOffset, int* endOffset) {
        *startOffset = *endOffset = -1;
        return {};
    }

    // As a paste over the part selected: the box's validator (its rule) and its length limit
    // see it as they see typing, and a box the keys cannot edit is not edited.
    void edit(int from, int to, const QString& text) {
        QLineEdit* b = box();
        if (b->isReadOnly() || !b->isEnabled()) return;
        const int size = characterCount();
        from = std::clamp(from, 0, size);
        to = std::clamp(to, from, size);
        if (from == to && text.isEmpty()) return;
        if (from == to)
            b->setCursorPosition(from);
        else
            b->setSelection(from, to - from);
        b->insert(text);
        if (const auto* rule = dynamic_cast<const StoredTextLimit*>(b->validator())) rule->putKeptPart();
    }
};

QAccessibleInterface* boxAccess(const QString&, QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    // A spin box's line is read and edited through the spin box, as Qt has it.
    if (!box || box->objectName() == QLatin1String("qt_spinbox_lineedit")) return nullptr;
    return new BoxAccess(box);
}

}  // namespace

void installBoxAccess() {
    // Asked before Qt's own factories once installed after them, as the application's are.
    if (qApp) QAccessible::installFactory(&boxAccess);
}

StoredTextLimit::StoredTextLimit(QLineEdit* box, qsizetype limit, Letters letters)
    : QValidator(box), box_(box), limit_(limit), letters_(letters), previous_(box->text()) {
    installBoxAccess();
    // The box's own length limit would cut a long paste before this sees it, and say nothing.
    box->setMaxLength(std::numeric_limits<int>::max());
    connect(box, &QLineEdit::textChanged, this, [this, box](const QString& t) {
        previous_ = t;
        if (!leftOut_.isEmpty()) sayRefused(box, std::exchange(leftOut_, QString()));
    });
    connect(box, &QLineEdit::inputRejected, this, [this, box] {
        if (!refusal_.isEmpty()) sayRefused(box, refusal_);
    });
    // The box tells its selection and cursor after each edit, before the next one comes. An input
    // method's text moves the cursor before the edit is checked: the place before it stands.
    const auto notePlace = [this, box] {
        if (box->text() != previous_) return;
        editPlace_ = box->hasSelectedText() ? EditPlace{box->selectionStart(), box->selectionEnd()}
                                            : EditPlace{box->cursorPosition(), box->cursorPosition()};
    };
    notePlace();
    connect(box, &QLineEdit::selectionChanged, this, notePlace);
    connect(box, &QLineEdit::cursorPositionChanged, this, notePlace);
    box->installEventFilter(this);
}

void StoredTextLimit::narrowTo(qsizetype limit) const {
    if (limit != kAnyLength && (limit_ == kAnyLength || limit < limit_)) limit_ = limit;
}

QValidator::State StoredTextLimit::validate(QString& input, int& pos) const {
    refusal_.clear();
    // A text the window writes (setText clears the modified mark) stands whole.
    if (!box_->isModified() || settling_) return Acceptable;
    const KeptEdit edit = keepWhatFits(previous_, input, pos, limit_, letters_, editPlace_);
    // Taken whole as typed; a comma put in as the point goes in as the kept part below.
    if (!edit.leftOut() && edit.text == input) return Acceptable;
    const QString said =
        edit.leftOut() ? leftOutMessage(edit.letters, limit_, edit.pastWidth, letters_, edit.pastFigure) : QString();
    // Nothing of the edit can go in: the box stays as it was.
    if (edit.kept.isEmpty()) {
        refusal_ = said;
        return Invalid;
    }
    // A text corrected here would replace the box's whole text and with it every undo step. The
    // box takes the edit back instead (its undo steps as they were), and what is kept goes in
    // after, as an edit of its own that one undo takes back; the notice follows once it is in.
    const qsizetype tail = edit.text.size() - edit.cursor;
    keptPart_ = KeptPart{previous_, edit.cursor - edit.kept.size(), previous_.size() - tail, edit.kept, said};
    QMetaObject::invokeMethod(const_cast<StoredTextLimit*>(this), [this] { putKeptPart(); }, Qt::QueuedConnection);
    return Invalid;
}

void StoredTextLimit::putKeptPart() const {
    if (!keptPart_) return;
    const KeptPart part = *std::exchange(keptPart_, std::nullopt);
    // The window wrote the box meanwhile: what the edit kept no longer has its place.
    if (box_->text() != part.before) return;
    leftOut_ = part.said;
    box_->setSelection(static_cast<int>(part.from), static_cast<int>(part.to - part.from));
    box_->insert(part.kept);
}

void StoredTextLimit::settle() const {
    if (letters_ != Letters::Digits || !box_->isModified()) return;
    putKeptPart();
    const std::optional<QString> whole = wholeFigureText(box_->text());
    if (!whole || *whole == box_->text()) return;
    settling_ = true;
    box_->selectAll();
    box_->insert(*whole);
    settling_ = false;
}

void settleFigures(const QWidget* window) {
    for (const QLineEdit* box : window->findChildren<QLineEdit*>())
        if (const auto* limit = dynamic_cast<const StoredTextLimit*>(box->validator())) limit->settle();
}

bool StoredTextLimit::eventFilter(QObject* watched, QEvent* event) {
    // Left for another control, a whole number shows what Save stores. A menu, a context menu or
    // another window taking the keys is no leaving: typing goes on in the box when it is back.
    if (watched == box_ && event->type() == QEvent::FocusOut) {
        switch (static_cast<const QFocusEvent*>(event)->reason()) {
            case Qt::PopupFocusReason:
            case Qt::ActiveWindowFocusReason:
            case Qt::MenuBarFocusReason: break;
            default: settle(); break;
        }
    }
    // The kept part goes in before any key, click or move of the focus the box gets next: a key
    // typed straight after a paste lands after it.
    if (keptPart_ && watched == box_) {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::InputMethod:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::Drop:
            case QEvent::FocusOut:
            case QEvent::Hide: putKeptPart(); break;
            default: break;
        }
    }
    return QValidator::eventFilter(watched, event);
}

void holdToStoredText(QLineEdit* box, qsizetype width) {
    if (const auto* limit = dynamic_cast<const StoredTextLimit*>(box->validator())) {
        limit->narrowTo(width);
    } else if (box->validator()) {
        // A validator of its own (digits only) admits only storable letters; the width still holds.
        if (width != StoredTextLimit::kAnyLength)
            box->setMaxLength(static_cast<int>(std::min<qsizetype>(width, box->maxLength())));
    } else {
        box->setValidator(new StoredTextLimit(box, width));
    }
}

void holdToStoredText(QComboBox* box, qsizetype width) {
    if (QLineEdit* line = box->lineEdit()) holdToStoredText(line, width);
}

namespace {

// As the field will hold it: the box gives back its line breaks as stored.
qsizetype storedLength(const NotesBox* box) { return box->storedText().size(); }

// Of the text that came into a multi-line box, keeps what a team file can store and what fits the
// width, and says what it left out.
void keepWhatFitsInNotes(NotesBox* box, qsizetype width, int from, int added) {
    if (added == 0) return;
    QTextDocument* doc = box->document();
    // The document ends in a block separator of its own, never part of an edit.
    const int end = std::min(from + added, doc->characterCount() - 1);
    if (end <= from) return;
    QTextCursor cursor(doc);
    cursor.setPosition(from);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const QString put = cursor.selectedText();  // a line's end as a paragraph separator
    // What of it is kept, line breaks as breaks (one typed with Shift too, stored as any other),
    // and how much longer that makes the stored text: a new break is stored as CR LF.
    QString kept;
    QString letters;
    kept.reserve(put.size());
    qsizetype grows = 0;
    bool changed = false;
    for (const QChar c : put) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            kept += u'\n';
            if (c == QChar::LineSeparator) {
                changed = true;
                ++grows;  // one character now, two stored as a break
            }
        } else if (isStorable(c)) {
            kept += c;
        } else {
            letters += c;
            --grows;
            changed = true;
        }
    }
    // What came in past the field's width goes, from its end, in one cut: the head of a paste
    // stays.
    qsizetype pastWidth = 0;
    if (width != StoredTextLimit::kAnyLength) {
        qsizetype over = storedLength(box) + grows - width;
        qsizetype cut = 0;
        while (over > 0 && cut < kept.size()) {
            over -= kept[kept.size() - 1 - cut] == u'\n' ? 2 : 1;
            ++cut;
        }
        kept.chop(cut);
        pastWidth = cut;
    }
    if (!changed && pastWidth == 0) return;
    cursor.joinPreviousEditBlock();  // one undo takes back the edit and this together
    if (kept.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(kept);
    cursor.endEditBlock();
    sayRefused(box, leftOutMessage(letters, width, pastWidth));
}

}  // namespace

void holdToStoredText(NotesBox* box, qsizetype width) {
    QObject::connect(box->document(), &QTextDocument::contentsChange, box,
                     [box, width](int from, int, int added) { keepWhatFitsInNotes(box, width, from, added); });
}

void setBoxText(QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    box->setText(text);
    // The start is what is seen: at the end, a name shown with its padding would look blank.
    box->setCursorPosition(0);
}

void setBoxText(QComboBox* box, const QString& text) {
    if (box->currentText() == text) return;
    box->setEditText(text);
    if (QLineEdit* line = box->lineEdit()) line->setCursorPosition(0);
}

void setBoxText(QPlainTextEdit* box, const QString& text) {
    if (box->toPlainText() != text) box->setPlainText(text);
}

}  // namespace kv
