#include "shell/bindings.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <optional>
#include <vector>

#include "shell/notes_box.h"
#include "shell/window.h"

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

QString unstorableLettersMessage(const QString& letters) {
    QStringList named;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const qsizetype length = letters[i].isHighSurrogate() && i + 1 < letters.size() ? 2 : 1;
        named << QLatin1Char('"') + letters.mid(i, length) + QLatin1Char('"');
        i += length - 1;
    }
    return QStringLiteral("Team files can only hold Western European letters and signs: %1 cannot be stored.")
        .arg(named.join(QStringLiteral(", ")));
}

QString tooLongMessage(qsizetype limit) {
    return QStringLiteral("This box holds at most %1 characters.").arg(limit);
}

StoredTextLimit::StoredTextLimit(QLineEdit* box, qsizetype limit) : QValidator(box), limit_(limit) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { held_ = t.size(); });
    connect(box, &QLineEdit::inputRejected, this, [this, box] {
        if (!refusal_.isEmpty()) sayRefused(box, refusal_);
    });
}

void StoredTextLimit::narrowTo(qsizetype limit) const {
    if (limit != kAnyLength && (limit_ == kAnyLength || limit < limit_)) limit_ = limit;
}

QValidator::State StoredTextLimit::validate(QString& input, int&) const {
    refusal_.clear();
    if (const QString refused = unstorableCharacters(input); !refused.isEmpty()) {
        refusal_ = unstorableLettersMessage(refused);
        return Invalid;
    }
    if (limit_ != kAnyLength && input.size() > std::max(limit_, held_)) {
        refusal_ = tooLongMessage(limit_);
        return Invalid;
    }
    return Acceptable;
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

void holdToStoredText(QPlainTextEdit* box, qsizetype width) {
    QTextDocument* doc = box->document();
    // As the field will hold it: a notes box gives back its line breaks as stored.
    const auto storedLength = [box] {
        if (const auto* notes = qobject_cast<const NotesBox*>(box)) return notes->storedText().size();
        return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).size();
    };
    QObject::connect(doc, &QTextDocument::contentsChange, box,
                     [box, doc, width, storedLength](int from, int, int added) {
                         if (added == 0) return;
                         // The document ends in a block separator of its own, never part of an edit.
                         int end = std::min(from + added, doc->characterCount() - 1);
                         std::vector<int> changed;  // last first, so each change leaves the places before it
                         for (int at = end - 1; at >= from; --at) {
                             const QChar c = doc->characterAt(at);
                             if (c != QChar::ParagraphSeparator && !isStorable(c)) changed.push_back(at);
                         }
                         const bool tooLong = width != StoredTextLimit::kAnyLength && storedLength() > width;
                         if (changed.empty() && !tooLong) return;
                         QString refused;
                         QTextCursor cursor(doc);
                         cursor.joinPreviousEditBlock();  // one undo takes back the edit and this together
                         for (const int at : changed) {
                             const QChar c = doc->characterAt(at);
                             cursor.setPosition(at);
                             cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
                             cursor.removeSelectedText();
                             // A line break typed with Shift is a line break like any other (stored as CR LF).
                             if (c == QChar::LineSeparator) {
                                 cursor.insertBlock();
                             } else {
                                 refused.prepend(c);
                                 --end;
                             }
                         }
                         // What came in past the field's width goes, from its end: the head of a paste stays.
                         bool cut = false;
                         while (width != StoredTextLimit::kAnyLength && end > from && storedLength() > width) {
                             cursor.setPosition(end - 1);
                             cursor.setPosition(end, QTextCursor::KeepAnchor);
                             cursor.removeSelectedText();
                             --end;
                             cut = true;
                         }
                         cursor.endEditBlock();
                         if (!refused.isEmpty())
                             sayRefused(box, unstorableLettersMessage(unstorableCharacters(refused)));
                         else if (cut)
                             sayRefused(box, tooLongMessage(width));
                     });
}

void setBoxText(QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    if (const auto* limit = dynamic_cast<const StoredTextLimit*>(box->validator())) limit->allow(text.size());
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
