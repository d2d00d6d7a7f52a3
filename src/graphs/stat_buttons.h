#pragma once
// The row of 20 stat buttons both graph windows carry, c1(0..19): a button's index is the stat
// both drawings key on, and its caption follows the batting or the fielding view.
#include <QPushButton>
#include <QSet>
#include <array>

class QHBoxLayout;

namespace kv {

class StatButtons {
public:
    // Creates the buttons in `parent` and lays them out in their row order; c1(13) never shows.
    void create(QWidget* parent, QHBoxLayout* row);

    // The letters of the captions of both views.
    static QSet<QChar> letters();
    // The buttons shown without a letter take one of their caption's that their window leaves
    // free now. Call once the window's captions for the view are set.
    void letterTheRest();

    QPushButton* operator[](int index) const { return c1[static_cast<std::size_t>(index)]; }

    // Fielding and pitching captions; the buttons without a fielding stat hide.
    void fieldingSetUp();
    // Batting captions. At load c1(19) takes its caption too; after a view switch the hidden
    // batting buttons show again and c1(19) keeps its caption unless `plateAppearances` is set.
    void battingSetUp(bool atLoad, bool plateAppearances = false);

private:
    std::array<QPushButton*, 20> c1{};
};

}  // namespace kv
