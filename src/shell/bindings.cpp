#include "shell/bindings.h"

#include <QPoint>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <vector>

namespace kv {
namespace {

// Names refused letters just below the box, where the user is looking.
void sayNotStored(QWidget* box, const QString& letters) {
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), unstorableLettersMessage(letters), box);
}

}  // namespace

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

StoredTextLimit::StoredTextLimit(QLineEdit* box, qsizetype limit) : QValidator(box), limit_(limit) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& t) { held_ = t.size(); });
    connect(box, &QLineEdit::inputRejected, this, [this, box] {
        if (!refused_.isEmpty()) sayNotStored(box, refused_);
    });
}

QValidator::State StoredTextLimit::validate(QString& input, int&) const {
    refused_ = unstorableCharacters(input);
    if (!refused_.isEmpty()) return Invalid;
    return limit_ != kAnyLength && input.size() > std::max(limit_, held_) ? Invalid : Acceptable;
}

void holdToStoredText(QLineEdit* box) {
    // A box with a validator of its own (a StoredTextLimit with a length, or one that takes
    // digits only) already admits only what it can store.
    if (!box->validator()) box->setValidator(new StoredTextLimit(box));
}

void holdToStoredText(QComboBox* box) {
    if (QLineEdit* line = box->lineEdit()) holdToStoredText(line);
}

void holdToStoredText(QPlainTextEdit* box) {
    QTextDocument* doc = box->document();
    QObject::connect(doc, &QTextDocument::contentsChange, box, [box, doc](int from, int, int added) {
        // The document ends in a block separator of its own, never part of an edit.
        const int end = std::min(from + added, doc->characterCount() - 1);
        std::vector<int> changed;  // last first, so each change leaves the places before it
        for (int at = end - 1; at >= from; --at) {
            const QChar c = doc->characterAt(at);
            if (c != QChar::ParagraphSeparator && !isStorable(c)) changed.push_back(at);
        }
        if (changed.empty()) return;
        QString refused;
        QTextCursor cursor(doc);
        cursor.joinPreviousEditBlock();  // one undo takes back the edit and this together
        for (const int at : changed) {
            const QChar c = doc->characterAt(at);
            cursor.setPosition(at);
            cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            // A line break typed with Shift is a line break like any other (stored as CR LF).
            if (c == QChar::LineSeparator)
                cursor.insertBlock();
            else
                refused.prepend(c);
        }
        cursor.endEditBlock();
        if (!refused.isEmpty()) sayNotStored(box, unstorableCharacters(refused));
    });
}

void setBoxText(QLineEdit* box, const QString& text) {
    if (box->text() == text) return;
    if (const auto* limit = dynamic_cast<const StoredTextLimit*>(box->validator())) limit->allow(text.size());
    box->setText(text);
}

void setBoxText(QComboBox* box, const QString& text) {
    if (box->currentText() != text) box->setEditText(text);
}

void setBoxText(QPlainTextEdit* box, const QString& text) {
    if (box->toPlainText() != text) box->setPlainText(text);
}

}  // namespace kv
