/*
 * Gives buttons whose captions come from the data their Alt letters. lettersTaken gathers the
 * letters that the window's visible buttons and labels already underline, skipping the buttons
 * about to be relabelled. giveOwnLetters takes that set, lists each caption's free letters and
 * matches buttons to letters so that as many buttons as possible get one. It then rewrites each
 * caption with the letter marked. lettersTaken is meant to run first, with its result passed in as
 * `taken`.
 */
#include "shell/letters.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <vector>

namespace kv {

namespace {

QChar letterOf(const QString& caption) {
    // Steps past "&&", which is a shown ampersand; a trailing "&" marks nothing. Example: in "R&&D
    // &Sales" the search skips the pair at 1 and 2, then finds "&" at 5 and gives 's'.
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at + 1 < caption.size(); at = caption.indexOf(u'&', at + 2))
        if (caption.at(at + 1) != u'&') return caption.at(at + 1).toLower();
    return {};
}

}  // namespace

QSet<QChar> lettersTaken(const QWidget* window, const QList<QAbstractButton*>& leaving) {
    QSet<QChar> taken;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // A hidden control frees its letter.
        if (!c->isVisibleTo(window->window())) continue;
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            if (leaving.contains(b)) continue;
            caption = b->text();
        } else if (auto* l = qobject_cast<QLabel*>(c)) {
            caption = l->text();
        }
        if (const QChar k = letterOf(caption); !k.isNull()) taken << k;
    }
    return taken;
}

void giveOwnLetters(const QList<QAbstractButton*>& buttons, const QStringList& captions, QSet<QChar> taken) {
    const auto n = static_cast<std::size_t>(std::min(buttons.size(), captions.size()));
    // Each button's free letters, by their place in its caption.
    std::vector<std::vector<std::pair<QChar, qsizetype>>> choices(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QString& caption = captions[static_cast<qsizetype>(i)];
        QSet<QChar> seen;
        for (qsizetype at = 0; at < caption.size(); ++at) {
            const QChar k = caption.at(at).toLower();
            // Only ASCII letters and digits count, each once per caption, at its first place.
            if (k.isLetterOrNumber() && k.unicode() < 0x80 && !taken.contains(k) && !seen.contains(k)) {
                seen << k;
                choices[i].emplace_back(k, at);
            }
        }
    }
    // The largest matching of buttons to letters (augmenting paths; a window holds few).
    QHash<QChar, std::size_t> owner;
    std::vector<qsizetype> place(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        QSet<QChar> visited;
        // Kuhn's matching: a taken letter is moved only if its owner can switch to another free
        // letter, and `visited` is cleared for each new button.
        std::function<bool(std::size_t)> tryGive = [&](std::size_t b) {
            for (const auto& [k, at] : choices[b]) {
                if (visited.contains(k)) continue;
                visited << k;
                if (!owner.contains(k) || tryGive(owner.value(k))) {
                    owner[k] = b;
                    place[b] = at;
                    return true;
                }
            }
            return false;
        };
        tryGive(i);
    }
    for (std::size_t i = 0; i < n; ++i) {
        QString caption = captions[static_cast<qsizetype>(i)];
        // A button that lost its letter to another keeps none.
        const bool owns = place[i] >= 0 && owner.value(caption.at(place[i]).toLower()) == i;
        QString text;
        for (qsizetype at = 0; at < caption.size(); ++at) {
            if (owns && at == place[i]) text += u'&';
            text += caption.at(at);
            // The caption's own "&" is doubled so it shows instead of marking a letter.
            if (caption.at(at) == u'&') text += u'&';
        }
        buttons[static_cast<qsizetype>(i)]->setText(text);
    }
}

}  // namespace kv
