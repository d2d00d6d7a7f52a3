#include "lineup/lineup_board_widget.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUuid>
#include <algorithm>

#include "lineup/lineup_controller.h"
#include "shell/step_bar.h"
#include "shell/window.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// The field the positions stand on, drawn: grass, the infield, the bases and the foul lines.
class FieldPicture : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height();
        p.fillRect(rect(), QColor(34, 110, 40));
        const QPointF home(w * 0.5, h * 0.9), first(w * 0.73, h * 0.66), second(w * 0.5, h * 0.43),
            third(w * 0.27, h * 0.66);
        // Outfield fence and warning track.
        QPainterPath outfield;
        outfield.moveTo(home);
        outfield.lineTo(QPointF(w * 0.02, h * 0.42));
        outfield.quadTo(QPointF(w * 0.5, -h * 0.2), QPointF(w * 0.98, h * 0.42));
        outfield.closeSubpath();
        p.fillPath(outfield, QColor(48, 140, 52));
        // Infield dirt and the grass inside the bases.
        QPainterPath dirt;
        dirt.moveTo(home + QPointF(0, h * 0.05));
        dirt.lineTo(first + QPointF(w * 0.06, 0));
        dirt.quadTo(second - QPointF(0, h * 0.12), third - QPointF(w * 0.06, 0));
        dirt.closeSubpath();
        p.fillPath(dirt, QColor(170, 120, 70));
        QPainterPath grass;
        const double in = 0.035;
        grass.moveTo(home - QPointF(0, h * in));
        grass.lineTo(first - QPointF(w * in, 0));
        grass.lineTo(second + QPointF(0, h * in));
        grass.lineTo(third + QPointF(w * in, 0));
        grass.closeSubpath();
        p.fillPath(grass, QColor(48, 140, 52));
        // Foul lines, the mound and the bases.
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(home, QPointF(w * 0.02, h * 0.42));
        p.drawLine(home, QPointF(w * 0.98, h * 0.42));
        p.setBrush(QColor(170, 120, 70));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(w * 0.5, h * 0.67), w * 0.045, h * 0.045);
        p.setBrush(Qt::white);
        for (const QPointF& base : {first, second, third}) p.drawRect(QRectF(base - QPointF(3, 3), QSizeF(6, 6)));
        p.drawPolygon(QPolygonF({home + QPointF(-4, -3), home + QPointF(4, -3), home + QPointF(4, 1),
                                 home + QPointF(0, 4), home + QPointF(-4, 1)}));
    }
};

// A place a user reaches by Tab (a bench name, a position, a batting slot, a heading to drag):
// a plain label draws no focus, so this one frames itself in its text's colour while it has it.
class PlaceLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (!hasFocus()) return;
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::WindowText), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLabel::focusOutEvent(event);
        update();
    }
};

struct Place {
    int left, top, width, height;
};

// The positions in the order of their scoring numbers (pitcher 1 to right field 9), then Float:
// the order Tab visits them in.
constexpr std::array<int, kPositionCount> kScoringOrder{0, 5, 1, 2, 3, 4, 8, 7, 6, 9};
// Where each position label stands on the field (twips from the board's corner).
constexpr std::array<Place, kPositionCount> kPositionPlaces{{{2010, 3570, 1815, 255},
                                                             {3510, 3240, 1845, 255},
                                                             {3240, 2520, 1815, 435},
                                                             {540, 3360, 1815, 255},
                                                             {1290, 3000, 1815, 255},
                                                             {1950, 5820, 1815, 255},
                                                             {3600, 1860, 1815, 405},
                                                             {2010, 1560, 1815, 255},
                                                             {420, 1860, 1815, 255},
                                                             {510, 1200, 1815, 255}}};

constexpr int kRowStep = 270;   // 1.2 template-row heights
constexpr int kFrameTop = 390;  // the bench frame and the grid frame
constexpr int kBenchLeft = 5640;
constexpr int kGridLeft = 8640;

QString shown(const QString& caption) { return shownText(caption, NulTail::Cut, OuterBlanks::Keep); }

// What a screen reader says for a position or a batting slot: the place and who holds it
// ("Pitcher: Ann  Lee"), or that nobody does. An empty position shows its own caption.
QString heldBy(const QString& place, const QString& caption) {
    const QString holder = shown(caption).trimmed();
    return place + QStringLiteral(": ") + (holder.isEmpty() || holder == place ? QStringLiteral("empty") : holder);
}

void setColors(QLabel* l, const QColor& text, const QColor& back = QColor()) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, text);
    if (back.isValid()) {
        pal.setColor(QPalette::Window, back);
        l->setAutoFillBackground(true);
    }
    l->setPalette(pal);
}

void setPointSize(QLabel* l, double size, bool bold = false, bool underline = false) {
    QFont f = l->font();
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setUnderline(underline);
    l->setFont(f);
}

// The inning scroll bar. A step that asks the save question first ends the mouse press on the
// arrow as its release would: the question box takes the real release, and a press left running
// would keep repeating the step (and the question) under the box.
class InningBar : public StepBar {
public:
    using StepBar::StepBar;
    void endPress() {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        mouseReleaseEvent(&release);
    }
};

}  // namespace

LineupBoardWidget::LineupBoardWidget(LineupController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller), board_(controller.board()), mark_(QUuid::createUuid().toByteArray()) {
    setMinimumSize(px(11500), px(8400));

    Image1 = named(new FieldPicture(this), QStringLiteral("Image1"));
    Image1->setGeometry(px(210), px(810), px(5400), px(5400));
    Image1->setAccessibleName(QStringLiteral("Field"));

    auto* title = label(QStringLiteral("Label17"), QStringLiteral("DEFENSIVE LINEUP"), this, 1190, 930, 3575, 255);
    setPointSize(title, 11.25, true);
    setColors(title, Qt::white);
    title->setAlignment(Qt::AlignCenter);

    for (int p = 0; p < kPositionCount; ++p) {
        const Place& at = kPositionPlaces[static_cast<std::size_t>(p)];
        QLabel* l = label(QString(), QString(), this, at.left, at.top, at.width, at.height, true);
        named(l, QStringLiteral("lbl1"), p);
        setColors(l, Qt::white);
        l->setAlignment(Qt::AlignCenter);
        l->setAcceptDrops(true);
        l->setFocusPolicy(Qt::StrongFocus);
        lbl1[static_cast<std::size_t>(p)] = l;
        showCaption(BoardLabel::Position, p, 0);
        showLook(BoardLabel::Position, p);
    }

    auto* lopk = label(QStringLiteral("lopk"), QStringLiteral("Inning"), this, 3070, 5340, 1415, 345);
    lopk->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setPointSize(lopk, 14.25, true);
    setColors(lopk, Qt::white);
    Label1 = label(QStringLiteral("Label1"), board_.heading(kInningLabel), this, 4530, 5370, 300, 375);
    setPointSize(Label1, 14.25, true);
    setColors(Label1, Qt::white);
    Sinning = named(new InningBar(Qt::Vertical, this), QStringLiteral("Sinning"));
    Sinning->setGeometry(px(4950), px(5370), px(255), px(495));
    Sinning->setSingleStep(1);
    Sinning->setPageStep(1);
    Sinning->setFocusPolicy(Qt::StrongFocus);
    Sinning->setAccessibleName(QStringLiteral("Inning"));
    lopk->setBuddy(Sinning);
    connect(Sinning, &QScrollBar::valueChanged, this, &LineupBoardWidget::Sinning_valueChanged);

    auto* benchHeading = label(QStringLiteral("Label14"), QStringLiteral("The Bench"), this, 5790, 60, 1665, 255);
    setPointSize(benchHeading, 9.75, false, true);
    setColors(benchHeading, QColor(192, 0, 0));

    // The headings a mouse can drag are no places for the keys: a heading carried into the
    // batting order would put its words there.
    Label3 = label(QStringLiteral("Label3"), board_.heading(kSlotsHeading), this, 8670, 60, 1725, 285);
    setPointSize(Label3, 9.75, false, true);
    setColors(Label3, QColor(192, 0, 0));
    Label4 = label(QStringLiteral("Label4"), board_.heading(kDateHeading), this, 5640, 8100, 600, 255);

    Frame1 = named(new QFrame(this), QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setAccessibleName(QStringLiteral("The Bench"));
    f1 = named(new QFrame(this), QStringLiteral("f1"));
    f1->setFrameShape(QFrame::StyledPanel);
    f1->setAccessibleName(QStringLiteral("Innings"));
    // The column numbers, each over its column.
    for (int n = 1; n <= kGridInnings; ++n)
        label(QString(), QString::number(n), f1, 210 + kRowStep * (n - 1), 0, 225, 210)->setAlignment(Qt::AlignCenter);

    Label38 = label(QStringLiteral("Label38"), QStringLiteral("Drag player from bench into field/batting position"),
                    this, 6630, 7770, 4755, 255);
    setColors(Label38, Qt::red);
    Label38->setAlignment(Qt::AlignCenter);

    buildRows();
    showState();
    showInning();

    connect(&board_, &LineupBoard::captionChanged, this, &LineupBoardWidget::showCaption);
    connect(&board_, &LineupBoard::lookChanged, this, &LineupBoardWidget::showLook);
    connect(&board_, &LineupBoard::rowsChanged, this, &LineupBoardWidget::buildRows);
    connect(&board_, &LineupBoard::stateChanged, this, &LineupBoardWidget::showState);
    connect(&board_, &LineupBoard::inningChanged, this, &LineupBoardWidget::showInning);

    for (QLabel* source : {Label3, Label4}) source->installEventFilter(this);
    for (QLabel* target : lbl1) target->installEventFilter(this);
}

QLabel* LineupBoardWidget::label(const QString& name, const QString& text, QWidget* parent, int left, int top,
                                 int width, int height, bool place) {
    auto* l = place ? new PlaceLabel(text, parent) : new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    l->setGeometry(px(left), px(top), px(width), std::max(px(height), 1));
    return l;
}

void LineupBoardWidget::buildRows() {
    // Out of the lists first: a label being deleted still passes its last events by the filter.
    std::vector<QLabel*> old;
    for (auto* list : {&l1, &ch2, &lb, &T1}) old.insert(old.end(), list->begin(), list->end());
    for (auto& column : lf) old.insert(old.end(), column.begin(), column.end());
    for (auto* list : {&l1, &ch2, &lb, &T1}) list->clear();
    for (auto& column : lf) column.clear();
    for (QLabel* l : old) delete l;
    carried_ = 0;  // a bench made anew holds nobody

    const int rows = board_.rows();
    for (int r = 0; r <= rows; ++r) {
        const int rowTop = -60 + kRowStep * r;  // inside the bench frame
        const int slotTop = kFrameTop + rowTop - 10;

        QLabel* name = named(label(QString(), QString(), Frame1, 90, rowTop, 2355, 225, true), QStringLiteral("l1"), r);
        setPointSize(name, 8.25, true);
        setColors(name, QColor(64, 64, 64));
        name->setFocusPolicy(Qt::StrongFocus);
        name->installEventFilter(this);
        l1.push_back(name);

        QLabel* code = named(label(QString(), QString(), Frame1, 2580, rowTop, 225, 225), QStringLiteral("ch2"), r);
        code->setAlignment(Qt::AlignCenter);
        setColors(code, Qt::black, QColor(192, 255, 255));
        ch2.push_back(code);

        QLabel* number = named(label(QString(), QString(), this, 8610, slotTop, 285, 225), QStringLiteral("lb"), r);
        lb.push_back(number);

        QLabel* slot =
            named(label(QString(), QString(), this, 8970, slotTop, 2445, 285, true), QStringLiteral("T1"), r);
        setColors(slot, palette().color(QPalette::WindowText), QColor(255, 255, 192));
        slot->setAcceptDrops(true);
        slot->setFocusPolicy(Qt::StrongFocus);
        slot->installEventFilter(this);
        T1.push_back(slot);

        lf[0].push_back(nullptr);
        for (int n = 1; n <= kGridInnings; ++n) {
            QLabel* cell = label(QString(), QString(), f1, 210 + kRowStep * (n - 1), rowTop, 225, 225);
            named(cell, QStringLiteral("lf%1").arg(n), r);
            cell->setAlignment(Qt::AlignCenter);
            setColors(cell, Qt::black, QColor(192, 255, 255));
            lf[static_cast<std::size_t>(n)].push_back(cell);
        }

        // Row 0 is the template every row was made from; it is never shown.
        const bool template0 = r == 0;
        for (QLabel* l : {name, code, number, slot}) l->setVisible(!template0);
        for (int n = 1; n <= kGridInnings; ++n) lf[static_cast<std::size_t>(n)].back()->setVisible(!template0);

        showCaption(BoardLabel::Bench, r, 0);
        showCaption(BoardLabel::Code, r, 0);
        showCaption(BoardLabel::SlotNumber, r, 0);
        showCaption(BoardLabel::Slot, r, 0);
        for (int n = 1; n <= kGridInnings; ++n) showCaption(BoardLabel::Grid, r, n);
        showLook(BoardLabel::Bench, r);
        describeRow(r);
    }

    const int lastSlotTop = kFrameTop + (-60 + kRowStep * rows) - 10;
    const int frameHeight = std::max(lastSlotTop, 600);
    Frame1->setGeometry(px(kBenchLeft), px(kFrameTop), px(2865), px(frameHeight));
    f1->setGeometry(px(kGridLeft), px(kFrameTop), px(2775), px(frameHeight));
    setMinimumHeight(std::max(px(8400), px(kFrameTop + frameHeight + 300)));
    showState();
    orderTabs();
    emit tabStopsChanged();
}

QList<QWidget*> LineupBoardWidget::tabStops() const {
    // The inning first (it says which inning the positions are for), then the bench the players
    // come from, the positions they go to each inning, and the batting order, set once a game.
    QList<QWidget*> stops{Sinning};
    for (std::size_t r = 1; r < l1.size(); ++r) stops << l1[r];
    for (int p : kScoringOrder) stops << lbl1[static_cast<std::size_t>(p)];
    for (std::size_t r = 1; r < T1.size(); ++r) stops << T1[r];
    return stops;
}

void LineupBoardWidget::orderTabs() {
    const QList<QWidget*> stops = tabStops();
    for (qsizetype i = 1; i < stops.size(); ++i) setTabOrder(stops[i - 1], stops[i]);
}

void LineupBoardWidget::describeRow(int r) {
    if (r < 1 || r >= static_cast<int>(l1.size())) return;
    const QString who = shown(board_.bench(r)).trimmed();
    ch2[static_cast<std::size_t>(r)]->setAccessibleName(QStringLiteral("Position of %1").arg(who));
    for (int n = 1; n <= kGridInnings; ++n)
        lf[static_cast<std::size_t>(n)][static_cast<std::size_t>(r)]->setAccessibleName(
            QStringLiteral("Inning %1 position of %2").arg(n).arg(who));
}

void LineupBoardWidget::showCaption(BoardLabel what, int index, int column) {
    auto at = [&](const std::vector<QLabel*>& list) -> QLabel* {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
    };
    QLabel* l = nullptr;
    QString caption;
    switch (what) {
        case BoardLabel::Position:
            l = index >= 0 && index < kPositionCount ? lbl1[static_cast<std::size_t>(index)] : nullptr;
            caption = board_.position(index);
            if (l) l->setAccessibleName(heldBy(positionCaption(index), caption));
            break;
        case BoardLabel::Bench:
            l = at(l1);
            caption = board_.bench(index);
            if (l) showCarried(index);
            describeRow(index);
            break;
        case BoardLabel::Code:
            l = at(ch2);
            caption = board_.code(index);
            break;
        case BoardLabel::SlotNumber:
            l = at(lb);
            caption = board_.slotNumber(index);
            break;
        case BoardLabel::Slot:
            l = at(T1);
            caption = board_.slot(index);
            if (l) l->setAccessibleName(heldBy(QStringLiteral("Batting slot %1").arg(index), caption));
            break;
        case BoardLabel::Grid:
            if (column >= 1 && column <= kGridInnings) l = at(lf[static_cast<std::size_t>(column)]);
            caption = board_.grid(column, index);
            break;
        case BoardLabel::Heading:
            l = index == kInningLabel    ? Label1
                : index == kSlotsHeading ? Label3
                : index == kDateHeading  ? Label4
                                         : nullptr;
            caption = board_.heading(index);
            break;
    }
    // A label shows its caption up to the first NUL (a stored field never written).
    if (l) l->setText(shown(caption));
}

void LineupBoardWidget::showLook(BoardLabel what, int index) {
    if (what == BoardLabel::Position && index >= 0 && index < kPositionCount) {
        QLabel* l = lbl1[static_cast<std::size_t>(index)];
        QFont f = l->font();
        f.setPointSize(board_.positionBig(index) ? 12 : 8);
        l->setFont(f);
    } else if (what == BoardLabel::Bench && index >= 0 && index < static_cast<int>(l1.size())) {
        QLabel* l = l1[static_cast<std::size_t>(index)];
        QFont f = l->font();
        f.setBold(board_.benchBold(index));
        l->setFont(f);
    }
}

void LineupBoardWidget::showState() {
    const bool enabled = board_.enabled();
    for (int p = 0; p < kPositionCount; ++p) lbl1[static_cast<std::size_t>(p)]->setEnabled(enabled);
    lbl1[kFloatPosition]->setVisible(board_.floatShown());
    for (QLabel* l : l1) l->setEnabled(enabled);
    Label38->setVisible(board_.hintShown());
    Label4->setVisible(board_.dateHeadingShown());
    const bool grid = board_.gridShown();
    f1->setVisible(grid);
    for (std::size_t s = 1; s < T1.size(); ++s) {
        T1[s]->setVisible(!grid);
        lb[s]->setVisible(!grid);
    }
}

void LineupBoardWidget::showInning() {
    // The bar runs from -K at the top to -1 at the bottom, so the top shows inning K and the up
    // arrow (and the Up key) raise the inning.
    const QSignalBlocker quiet(Sinning);
    Sinning->setRange(-board_.innings(), -1);
    Sinning->setValue(-board_.inning());
    Sinning->setEnabled(board_.inningEnabled());
    Sinning->setAccessibleDescription(QString::number(board_.inning()));
}

void LineupBoardWidget::Sinning_valueChanged(int value) {
    if (controller_.changesPending()) static_cast<InningBar*>(Sinning)->endPress();
    board_.setInning(-value);
}

void LineupBoardWidget::keyPressEvent(QKeyEvent* event) {
    // Escape from any control of the board gives a carry up: nobody is placed.
    if (event->key() == Qt::Key_Escape && carried_ != 0) {
        setCarried(0);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LineupBoardWidget::setCarried(int row) {
    const int was = std::exchange(carried_, row);
    if (was != row) {
        showCarried(was);
        showCarried(row);
    }
}

void LineupBoardWidget::showCarried(int row) {
    if (row < 1 || row >= static_cast<int>(l1.size())) return;
    QLabel* l = l1[static_cast<std::size_t>(row)];
    const bool held = row == carried_;
    // Held: the row shows the selection's colours and says so.
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, held ? palette().color(QPalette::Highlight) : palette().color(QPalette::Window));
    pal.setColor(QPalette::WindowText, held ? palette().color(QPalette::HighlightedText) : QColor(64, 64, 64));
    l->setPalette(pal);
    l->setAutoFillBackground(held);
    const QString who = shown(board_.bench(row)).trimmed();
    l->setAccessibleName(held ? who + QStringLiteral(", held") : who);
}

QString LineupBoardWidget::boardMarkFormat() { return QStringLiteral("application/x-korvane-lineup-board"); }

QMimeData* LineupBoardWidget::dragData(const QString& text) const {
    auto* mime = new QMimeData;
    mime->setText(text);
    mime->setData(boardMarkFormat(), mark_);
    return mime;
}

bool LineupBoardWidget::fromThisBoard(const QMimeData* mime) const {
    return mime && mime->data(boardMarkFormat()) == mark_;
}

void LineupBoardWidget::startDrag(QLabel* source) {
    auto* drag = new QDrag(source);
    drag->setMimeData(dragData(board_.draggedName()));
    // The label's outline follows the pointer.
    QPixmap outline(source->size());
    outline.fill(Qt::transparent);
    QPainter painter(&outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(outline.rect().adjusted(0, 0, -1, -1));
    painter.end();
    drag->setPixmap(outline);
    drag->exec(Qt::MoveAction);
}

LineupBoardWidget::Role LineupBoardWidget::roleOf(QObject* o, int* index) const {
    *index = o->property("index").isValid() ? o->property("index").toInt() : 0;
    if (o == Label3) {
        *index = kSlotsHeading;
        return Role::Source;
    }
    if (o == Label4) {
        *index = kDateHeading;
        return Role::Source;
    }
    const auto in = [&](const auto& list) { return std::find(list.begin(), list.end(), o) != list.end(); };
    if (in(l1)) return Role::Source;
    if (in(lbl1)) return Role::Position;
    if (in(T1)) return Role::Slot;
    return Role::None;
}

bool LineupBoardWidget::eventFilter(QObject* watched, QEvent* event) {
    int index = 0;
    const Role role = roleOf(watched, &index);
    auto* widget = qobject_cast<QLabel*>(watched);
    if (role == Role::None || !widget) return QWidget::eventFilter(watched, event);

    const auto pickUp = [&] {
        if (watched == Label3)
            controller_.Label3_MouseDown();
        else if (watched == Label4)
            controller_.Label4_MouseDown();
        else
            controller_.l1_MouseDown(index);
    };
    const auto drop = [&] {
        setCarried(0);
        if (role == Role::Position)
            controller_.lbl1_DragDrop(index);
        else
            controller_.T1_DragDrop(index);
    };
    const auto empty = [&] {
        if (role == Role::Position)
            controller_.lbl1_DblClick(index);
        else
            controller_.T1_DblClick(index);
    };

    // A disabled label takes nothing (its filter still sees the events).
    if (!widget->isEnabled()) return QWidget::eventFilter(watched, event);

    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (role != Role::Source) break;
            // Any button starts the drag, at the press; a player held by the keys is let go.
            setCarried(0);
            pickUp();
            startDrag(widget);
            return true;
        case QEvent::MouseButtonDblClick:
            if (role == Role::Source) return true;  // no second drag
            empty();
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            const bool takes = fromThisBoard(e->mimeData()) &&
                               (role == Role::Slot || (role == Role::Position && controller_.positionTakesDrop()));
            if (takes)
                e->acceptProposedAction();
            else
                e->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (!fromThisBoard(e->mimeData()) || role == Role::Source) {
                e->ignore();
                return true;
            }
            drop();
            e->acceptProposedAction();
            return true;
        }
        case QEvent::KeyPress: {
            // From the keyboard: Space on a bench row picks the player up as a press does, and
            // the row says it holds him until he is put down: Space or Enter on a position or a
            // slot drops him there, once. Space on the row that holds him, or Escape (keyPressEvent),
            // lets him go unplaced. Delete empties a place. A heading is never carried.
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool put = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
            if (role == Role::Source && key == Qt::Key_Space) {
                if (index == carried_ && watched != Label3 && watched != Label4) {
                    setCarried(0);
                } else if (watched != Label3 && watched != Label4) {
                    pickUp();
                    setCarried(index);
                }
                return true;
            }
            if (role != Role::Source && put) {
                if (carried_ != 0 && (role == Role::Slot || controller_.positionTakesDrop())) drop();
                return true;
            }
            if (role != Role::Source && key == Qt::Key_Delete) {
                empty();
                return true;
            }
            break;
        }
        default: break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kv
