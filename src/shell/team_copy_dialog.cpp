#include "shell/team_copy_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "shell/app.h"
#include "shell/backup_logic.h"
#include "shell/caption_label.h"
#include "shell/main_window.h"

namespace kv {

// One team of a run: `done` runs on the window thread with its result, and the next team waits
// for it (a box it shows halts the run).
struct TeamCopyDialog::Step {
    int row = 0;        // the team's row in the list
    StatusText status;  // the status line while it is copied
    std::function<TeamCopyResult(const CopyProgress&)> copy;
    std::function<void(const TeamCopyResult&)> done;
};

// The file work of a run on a thread of its own, and the dialog modal meanwhile. What the copy
// tells the window (a team started, the bar moved, a team's result) goes to the window thread
// as queued calls on the run; those it does not live to run are dropped with it.
class TeamCopyDialog::Run : public QObject {
public:
    Run(TeamCopyDialog& dialog, std::vector<Step> steps, std::function<void()> finished)
        : dialog_(dialog), steps_(std::move(steps)), finished_(std::move(finished)) {
        qApp->installEventFilter(this);
        for (QWidget* window : QApplication::topLevelWidgets()) hold(window);
        // However the program ends, its end waits here for the copy, the windows answering.
        connect(qApp, &QCoreApplication::aboutToQuit, this, &Run::waitForEnd);
        thread_ = std::thread([this] { work(); });
    }
    // The team being copied ends its copy first (a copy cannot stop halfway); no other starts,
    // and nothing the copy still tells is acted on. The windows keep painting meanwhile.
    ~Run() override {
        {
            const std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
        answered_.notify_all();
        dropped_ = true;
        while (!workDone_)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
        if (thread_.joinable()) thread_.join();
        letGo();
    }

    bool ended() const { return ended_; }

    // Returns once the run has ended and said its end, the windows painting and answering
    // meanwhile. A nested event loop would return at once while the program quits; this waits.
    void waitForEnd() {
        while (!ended_ && !dropped_) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

protected:
    // What a modal dialog lets through: input and closing only for the dialog, what opens from
    // it (a list box's list) and the boxes the run shows; another window of the program that is
    // made active hands that on to the dialog. The other windows are disabled too, so no route
    // around the input (a screen reader's press, an input method, a drop) reaches them; this
    // filter says that they are held.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (ended_) return false;
        switch (event->type()) {
            case QEvent::Show:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
                    hold(static_cast<QWidget*>(watched));
                return false;
            case QEvent::WindowActivate:
                if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() && outside(watched))
                    QMetaObject::invokeMethod(
                        &dialog_,
                        [d = &dialog_] {
                            // A box the run showed meanwhile is the one to answer, not the dialog.
                            QWidget* to = QApplication::activeModalWidget();
                            if (!to) to = d;
                            to->raise();
                            to->activateWindow();
                        },
                        Qt::QueuedConnection);
                return false;
            case QEvent::Close:
                if (!watched->isWidgetType() || !outside(watched)) return false;
                event->ignore();
                // A window asked to close closes when the run ends, as the dialog does.
                if (auto* window = static_cast<QWidget*>(watched); window->isWindow()) {
                    if (!closeAfter_.contains(window)) closeAfter_.append(window);
                    dialog_.closeAfterRun();
                }
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::KeyPress:
                if (!outside(watched)) return false;
                // Taken, so it goes up to no parent: one beep a press, none for a modifier alone.
                if (event->type() == QEvent::MouseButtonPress || saysNo(*static_cast<QKeyEvent*>(event)))
                    dialog_.app.platform.messages().beep();
                event->accept();
                return true;
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
            case QEvent::InputMethod:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                if (!outside(watched)) return false;
                // Taken: a shortcut overridden, so none fires; a drag refused.
                if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove ||
                    event->type() == QEvent::Drop)
                    event->ignore();
                else
                    event->accept();
                return true;
            default: return false;
        }
    }

private:
    static bool saysNo(const QKeyEvent& key) {
        switch (key.key()) {
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_AltGr:
            case Qt::Key_Meta: return false;
            default: return !key.isAutoRepeat();
        }
    }

    // Whether the object belongs to a window the run blocks.
    bool outside(QObject* object) const {
        // A shortcut or a menu command belongs to the widget it sits on.
        while (object && !object->isWidgetType()) object = object->parent();
        if (!object) return false;
        QWidget* top = static_cast<QWidget*>(object)->window();
        if (top->isModal()) return false;
        for (QWidget* w = top; w; w = w->parentWidget())
            if (w == &dialog_) return false;
        return true;
    }

    // A window outside the dialog disabled for the run, and its commands with it: a menu
    // command is reached by the accessibility interface without its window.
    void hold(QWidget* window) {
        if (!outside(window) || held_.contains(window)) return;
        held_.append(window);
        if (!window->testAttribute(Qt::WA_ForceDisabled)) {
            window->setEnabled(false);
            disabled_.append(window);
        }
        for (QAction* action : window->findChildren<QAction*>())
            if (action->isEnabled()) {
                action->setEnabled(false);
                disabledActions_.append(action);
            }
    }

    // The copy's thread allocated its lists of a team's files (tens of thousands of names) in a
    // heap arena of its own, whose freed pages the allocator keeps, and a later copy's thread may
    // take another: without this, each copy of a large team leaves the program larger. Done on
    // the copy's thread, as its last work: a trim of a large heap is no work for the windows'.
    static void giveMemoryBack() {
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }

    // What the run disabled, enabled again.
    void letGo() {
        for (const QPointer<QAction>& action : std::exchange(disabledActions_, {}))
            if (action) action->setEnabled(true);
        for (const QPointer<QWidget>& window : std::exchange(disabled_, {}))
            if (window) window->setEnabled(true);
        held_.clear();
    }

    void work() {
        for (Step& step : steps_) {
            if (abandonedNow()) break;
            post([this, row = step.row, status = step.status] {
                dialog_.showBar(row);
                dialog_.filelist->setCurrentRow(row, QItemSelectionModel::NoUpdate);
                dialog_.showStatus(status);
            });
            const TeamCopyResult result = step.copy([this, row = step.row](qint64 done, qint64 total) {
                tell(row, total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0);
            });
            if (!step.done) continue;
            if (!await([&step, result] { step.done(result); })) break;
        }
        giveMemoryBack();
        // Last: the call also wakes a window thread that waits for the work.
        workDone_ = true;
        post([this] { end(); });
    }

    void end() {
        thread_.join();
        ended_ = true;
        qApp->removeEventFilter(this);
        letGo();
        finished_();
        emit dialog_.runEnded();
        for (const QPointer<QWidget>& window : std::exchange(closeAfter_, {}))
            if (window) window->close();
    }

    // Runs on the window thread, unless the run went first or is being let go.
    void post(std::function<void()> call) {
        QMetaObject::invokeMethod(
            this,
            [this, call = std::move(call)] {
                if (!dropped_) call();
            },
            Qt::QueuedConnection);
    }

    // The call on the window thread, waited for; false when the run is let go first.
    bool await(std::function<void()> call) {
        std::unique_lock lock(mutex_);
        answer_ = false;
        lock.unlock();
        post([this, call = std::move(call)] {
            call();
            {
                const std::lock_guard done(mutex_);
                answer_ = true;
            }
            answered_.notify_all();
        });
        lock.lock();
        answered_.wait(lock, [this] { return answer_ || abandoned_; });
        return answer_;
    }

    bool abandonedNow() {
        const std::lock_guard lock(mutex_);
        return abandoned_;
    }

    // The bar's place as the copy tells it, sent on only when the bar's value would grow, and
    // shown once per turn of the event loop however many pieces went by meanwhile: a call per
    // piece would keep the window thread waking for nothing.
    void tell(int row, double part) {
        const std::lock_guard told(barMutex_);
        barRow_ = row;
        barPart_ = part;
        const int value = dialog_.barValue(row, part);
        if (barPosted_ || value <= barSent_) return;
        barSent_ = value;
        barPosted_ = true;
        post([this] {
            int at = 0;
            double through = 0;
            {
                const std::lock_guard taken(barMutex_);
                at = barRow_;
                through = barPart_;
                barPosted_ = false;
            }
            dialog_.showBar(at, through);
        });
    }

    TeamCopyDialog& dialog_;
    std::vector<Step> steps_;
    std::function<void()> finished_;
    // Window thread only.
    bool ended_ = false;
    bool dropped_ = false;
    QList<QPointer<QWidget>> held_;
    QList<QPointer<QWidget>> disabled_;
    QList<QPointer<QAction>> disabledActions_;
    QList<QPointer<QWidget>> closeAfter_;

    std::atomic<bool> workDone_ = false;
    std::mutex mutex_;
    std::condition_variable answered_;
    bool answer_ = false;
    bool abandoned_ = false;
    std::mutex barMutex_;
    int barRow_ = 0;
    double barPart_ = 0;
    bool barPosted_ = false;
    int barSent_ = -1;
    std::thread thread_;
};

namespace {

constexpr int kTwipsPerPixel = 15;
const QColor kStatusGrey(0xC0, 0xC0, 0xC0);
const QColor kBarBlue(0x00, 0x00, 0xC0);

int px(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& twips) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setGeometry(fromTwips(twips));
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return b;
}

// The rows of a folder list: the folders from the place's top down to the open one, then the
// folders in it, each indented by its depth.
void addFolderRow(QListWidget* list, const QString& text, const QString& path, int depth, bool open) {
    auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + text, list);
    item->setData(Qt::UserRole, path);
    item->setIcon(list->style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
}

}  // namespace

QRect fromTwips(const QRect& twips) {
    return QRect(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
}

TeamCopyDialog::TeamCopyDialog(App& a, const TeamCopyForm& form) : Window(a, form.name) {
    setCloseRule(CloseRule::CloseForOtherWindow);
    setWindowTitle(form.title);
    setFixedSize(px(form.client.width()), px(form.client.height()));

    l13 = named(new StatusLine(this), QStringLiteral("l13"));
    l13->setGeometry(fromTwips(form.status));
    l13->setReadOnly(true);
    l13->setFrame(false);
    l13->setFocusPolicy(Qt::NoFocus);
    l13->setAccessibleName(QStringLiteral("Status"));
    QPalette grey = l13->palette();
    grey.setColor(QPalette::Base, kStatusGrey);
    l13->setPalette(grey);

    l12 = named(new QLabel(this), QStringLiteral("l12"));
    l12->setGeometry(fromTwips(form.barFrame));
    l12->setFrameShape(QFrame::Box);
    hideFromScreenReaders(l12);  // the bar's frame: the bar itself is read
    l12->hide();
    l11 = named(new CopyBar(this), QStringLiteral("l11"));
    l11->setGeometry(fromTwips(form.bar));
    l11->setAccessibleName(QStringLiteral("Copy progress"));
    l11->hide();

    startButton = button(this, form.startName, form.startCaption, form.start);
    Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("&Select All"), form.selectAll);
    Command5 = button(this, QStringLiteral("Command5"), QStringLiteral("&Deselect All"), form.deselectAll);

    filelist = named(new QListWidget(this), QStringLiteral("filelist"));
    filelist->setGeometry(fromTwips(form.teams));
    // Each click or the space bar ticks or unticks one team.
    filelist->setSelectionMode(QAbstractItemView::MultiSelection);

    Drive1 = named(new QComboBox(this), QStringLiteral("Drive1"));
    // Its size hint is then the width its longest place name needs.
    Drive1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QRect places = fromTwips(form.places);
    Drive1->setGeometry(places.x(), places.y(), places.width(), Drive1->sizeHint().height());
    folderList = named(new QListWidget(this), form.folderListName);
    folderList->setGeometry(fromTwips(form.folders));
    folderList->setSelectionMode(QAbstractItemView::SingleSelection);
    folderList->installEventFilter(this);
    nameControl(folderList, form.folderListRead);

    // The captions over the lists name them, and their letters reach them.
    const auto caption = [this](const QString& name, const QString& text, const QRect& twips, Qt::Alignment align,
                                QWidget* buddy) {
        auto* label = named(new QLabel(text, this), name);
        label->setGeometry(fromTwips(twips));
        label->setAlignment(align);
        label->setWordWrap(true);
        label->setBuddy(buddy);
        buddy->setAccessibleName(text);
        return label;
    };
    Label1 = caption(QStringLiteral("Label1"), form.teamsCaption, form.teamsLabel, form.teamsAlign, filelist);
    Label2 = caption(QStringLiteral("Label2"), form.placesCaption, form.placesLabel, form.placesAlign, Drive1);

    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("E&xit"), form.exit);

    // Tab goes down the side of the dialog the user starts on, then the other, then the start
    // and Exit.
    const QList<QWidget*> teams{filelist, Command4, Command5};
    const QList<QWidget*> folders{Drive1, folderList};
    QList<QWidget*> order = form.foldersFirst ? folders + teams : teams + folders;
    order << startButton << Command3;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    connect(Command4, &QPushButton::clicked, this, &TeamCopyDialog::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &TeamCopyDialog::Command5_Click);
    connect(Command3, &QPushButton::clicked, this, &TeamCopyDialog::Command3_Click);
    closeOnEscape(Command3);
    connect(Drive1, &QComboBox::currentIndexChanged, this, &TeamCopyDialog::Drive1_Change);
    connect(folderList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { openFolderRow(folderList->row(item)); });
}

void TeamCopyDialog::Command4_Click() { filelist->selectAll(); }

void TeamCopyDialog::Command5_Click() { filelist->clearSelection(); }

TeamCopyDialog::~TeamCopyDialog() = default;

void TeamCopyDialog::Command3_Click() {
    if (running_) {
        closeAfterRun();
        return;
    }
    unloadSelf();
}

bool TeamCopyDialog::copying() const { return run_ && !run_->ended(); }

void TeamCopyDialog::closeAfterRun() {
    app.platform.messages().beep();
    const QString note = QStringLiteral(" - closes when the copy ends");
    if (!windowTitle().endsWith(note)) setWindowTitle(windowTitle() + note);
}

void TeamCopyDialog::closeEvent(QCloseEvent* event) {
    if (!running_) {
        Window::closeEvent(event);
        return;
    }
    event->ignore();
    closeAfterRun();
}

void TeamCopyDialog::Form_Deactivate() {
    // Modal while it runs: another window made active hands that back.
    if (!running_) Window::Form_Deactivate();
}

void TeamCopyDialog::Form_Unload() {
    if (copying()) run_->waitForEnd();
    const QString folder = folderToRemember();
    ReportWrite(app, storeLastCopyFolder(app.teamsIni(), folder), lastFolderNotStored(folder));
}

void TeamCopyDialog::startAtLastFolder() {
    app.state.HelpContextId = HelpTopic::BackupRestore;
    const QString stored = lastCopyFolder(app.teamsIni());
    places_ = app.platform.files().places();
    {
        const QSignalBlocker quiet(Drive1);
        Drive1->clear();
        for (const Place& place : places_) Drive1->addItem(place.name);
        Drive1->setCurrentIndex(-1);
    }
    fitPlaceList();
    if (places_.isEmpty()) return;
    const qsizetype at = placeIndexOf(places_, stored);
    if (at >= 0) {
        selectPlace(static_cast<int>(at));
        if (Drive1->currentIndex() == at && openFolder(stored)) return;
    }
    // Nothing stored, or it cannot be opened now: the home folder.
    const QString home = places_.first().path;
    if (Drive1->currentIndex() != 0 || folder_ != home) selectPlace(0);
    if (folder_.isEmpty()) folder_ = home;
}

void TeamCopyDialog::fitPlaceList() {
    const int room = screen()->availableGeometry().width() - kWindowFrameAllowance.width() - width();
    const int extra = std::min(Drive1->sizeHint().width() - Drive1->width(), room);
    if (extra <= 0) return;
    const int right = std::max(Drive1->geometry().right(), folderList->geometry().right());
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->x() > right) w->move(w->x() + extra, w->y());
    for (QWidget* w : {static_cast<QWidget*>(Drive1), static_cast<QWidget*>(folderList)})
        w->resize(w->width() + extra, w->height());
    setFixedSize(width() + extra, height());
}

void TeamCopyDialog::selectPlace(int row) {
    if (Drive1->currentIndex() == row)
        Drive1_Change(row);
    else
        Drive1->setCurrentIndex(row);  // runs Drive1_Change
}

void TeamCopyDialog::Drive1_Change(int row) {
    if (row < 0 || row >= places_.size()) return;
    const Place& place = places_[row];
    if (placeReady(place.path)) {
        openFolder(place.path);
        return;
    }
    // A volume that is gone (a stick pulled out): back to the home folder, which is always there.
    if (row == 0) return;
    app.platform.messages().message(placeNotReadyNotice(place.name, place.path, QFileInfo::exists(place.path)),
                                    QString(), MsgButtons::OK, MsgIcon::Exclamation);
    selectPlace(0);
}

bool TeamCopyDialog::openFolder(const QString& path) {
    const QString folder = QDir::cleanPath(path);
    if (!placeReady(folder)) return false;
    folder_ = folder;
    listFolders();
    folderChanged();
    return true;
}

void TeamCopyDialog::listFolders() {
    folderList->clear();
    const Place place = places_.value(Drive1->currentIndex());
    const bool inside = !place.path.isEmpty() && placeIndexOf({place}, folder_) == 0;
    const QString top = inside ? place.path : folder_;
    addFolderRow(folderList, top, top, 0, true);
    int depth = 0;
    QString path = top;
    for (const QString& part : folder_.mid(top.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = subfolder(path, part);
        addFolderRow(folderList, part, path, ++depth, true);
    }
    folderList->setCurrentRow(depth);
    const QDir open(folder_);
    for (const QString& name : open.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        addFolderRow(folderList, name, open.filePath(name), depth + 1, false);
}

void TeamCopyDialog::openFolderRow(int row) {
    const QListWidgetItem* item = folderList->item(row);
    if (!item) return;
    const QString path = item->data(Qt::UserRole).toString();
    if (path == folder_) return;
    // Gone, or closed to us: show what is there now.
    if (!openFolder(path)) listFolders();
}

bool TeamCopyDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == folderList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The keyboard's click on the row that has the focus.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && folderList->currentItem()) {
            emit folderList->itemClicked(folderList->currentItem());
            return true;
        }
    }
    return Window::eventFilter(watched, event);
}

void TeamCopyDialog::showBusy() {
    if (!busy_) busy_.emplace(this);
}

void TeamCopyDialog::startRun(int entries) {
    showBusy();
    running_ = true;
    l12->show();
    l11->show();
    startButton->hide();
    Command3->hide();
    // What the run copies was taken from these as it started.
    for (QWidget* w : {static_cast<QWidget*>(filelist), static_cast<QWidget*>(Command4),
                       static_cast<QWidget*>(Command5), static_cast<QWidget*>(Drive1),
                       static_cast<QWidget*>(folderList)})
        w->setEnabled(false);
    entries_ = std::max(entries, 1);
    l11->setValue(0);
}

int TeamCopyDialog::barValue(int entries, double part) const {
    return qRound(l11->maximum() * (entries + std::clamp(part, 0.0, 1.0)) / entries_);
}

void TeamCopyDialog::showBar(int entries, double part) {
    const int value = barValue(entries, part);
    if (value <= l11->value()) return;
    l11->setValue(value);
    // The full bar is drawn before the dialog closes.
    if (value == l11->maximum()) l11->repaint();
}

void TeamCopyDialog::showStatus(const StatusText& text) { l13->setStatus(text); }

// ---- StatusLine ----

StatusLine::StatusLine(QWidget* parent) : QLineEdit(parent) {}

void StatusLine::setStatus(const StatusText& status) {
    status_ = status;
    setText(status.whole());
    setToolTip(status.whole());
    update();
}

QRect StatusLine::textRect() const {
    // The inset a line box keeps on each side of its text.
    constexpr int kInset = 2;
    return contentsRect().marginsRemoved(textMargins()).adjusted(kInset, 0, -kInset, 0);
}

QString StatusLine::shownText() const {
    const QFontMetrics metrics = fontMetrics();
    const int room = textRect().width();
    const QString whole = text();
    if (metrics.horizontalAdvance(whole) <= room) return whole;
    if (!status_.path.isEmpty() && whole == status_.whole()) {
        const QString ends = status_.before + status_.after;
        // Letters drawn side by side can take a pixel more than each part measured alone.
        for (int pathRoom = room - metrics.horizontalAdvance(ends);
             pathRoom > metrics.horizontalAdvance(QStringLiteral("/\u2026/")); pathRoom -= 2) {
            const QString shown =
                status_.before + metrics.elidedText(status_.path, Qt::ElideMiddle, pathRoom) + status_.after;
            if (metrics.horizontalAdvance(shown) <= room) return shown;
        }
    }
    return metrics.elidedText(whole, Qt::ElideRight, room);
}

void StatusLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

void TeamCopyDialog::runCopies(std::vector<Step> steps, std::function<void()> finished) {
    run_ = std::make_unique<Run>(*this, std::move(steps), std::move(finished));
}

void TeamCopyDialog::copyTicked(
    const std::function<std::optional<TeamCopyJob>(const QListWidgetItem&, CopyOutcome&)>& plan) {
    const int count = filelist->count();
    auto outcome = std::make_shared<CopyOutcome>();
    std::vector<Step> steps;
    for (int row = 0; row < count; ++row) {
        const QListWidgetItem* item = filelist->item(row);
        if (!item->isSelected()) continue;
        const std::optional<TeamCopyJob> job = plan(*item, *outcome);
        if (!job) continue;
        // Copying a folder onto itself could only damage it.
        if (sameFolder(job->source, job->destination)) {
            outcome->ownFolder << job->team;
            continue;
        }
        auto leftOut = std::make_shared<QStringList>();
        steps.push_back(
            {row, job->status,
             [copy = job->copy, leftOut](const CopyProgress& progress) { return copy(progress, leftOut.get()); },
             [this, outcome, job = *job, leftOut](const TeamCopyResult& copied) {
                 outcome->leftOut << *leftOut;
                 if (copied == TeamCopy::LinkedFolder) outcome->linked << job.destination;
                 if (copied == TeamCopy::UnfinishedChange) outcome->unfinished << job.source;
                 // One team that cannot be copied keeps none of the others from theirs.
                 if (copied == TeamCopy::Failed) {
                     outcome->failedTeams << failedCopyLine(job.team, copied);
                     if (copied.error == ENOSPC) outcome->diskFull = true;
                     teamFailed(copied);
                 }
                 if (copied.secondName) outcome->secondNames.push_back(*copied.secondName);
             }});
    }
    runCopies(std::move(steps), [this, count, outcome] {
        showBar(count);
        const CopyOutcome& o = *outcome;
        if (!o.failedTeams.isEmpty()) sayFailures(o);
        MessageService& messages = app.platform.messages();
        const auto notice = [&messages](const QStringList& names, QString (*words)(const QStringList&)) {
            if (!names.isEmpty()) messages.message(words(names), QString(), MsgButtons::OK, MsgIcon::Exclamation);
        };
        notice(o.badNames, folderNameNotice);
        notice(o.ownFolder, selfCopyNotice);
        notice(o.linked, linkedFolderNotice);
        notice(o.unfinished, unfinishedChangeNotice);
        notice(o.leftOut, leftOutNotice);
        OfferSecondNameRemovals(app, o.secondNames);
        endRun();
    });
}

void TeamCopyDialog::endRun() {
    busy_.reset();
    running_ = false;
    unloadSelf();
}

// ---- CopyBar ----

CopyBar::CopyBar(QWidget* parent) : QProgressBar(parent) {
    // Fine enough that a screen reader hears a large team's copy move.
    setRange(0, 10000);
    setValue(0);
    setTextVisible(false);
    QPalette blue = palette();
    blue.setColor(QPalette::Highlight, kBarBlue);
    setPalette(blue);
}

void CopyBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int span = maximum() - minimum();
    const int done = span > 0 ? qRound(static_cast<double>(width()) * (value() - minimum()) / span) : 0;
    painter.fillRect(QRect(0, 0, done, height()), palette().color(QPalette::Highlight));
}

}  // namespace kv
