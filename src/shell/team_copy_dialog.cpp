#include "shell/team_copy_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

#include "shell/app.h"
#include "shell/backup_logic.h"
#include "shell/main_window.h"

namespace kv {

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

void focusMainWindow(App& app) {
    if (Window* main = app.windows.loaded(win::Main)) main->activateWindow();
}

TeamCopyDialog::TeamCopyDialog(App& a, const QString& name, const QString& folderListName, const TeamCopyLayout& layout)
    : Window(a, name) {
    setCloseRule(CloseRule::CloseForOtherWindow);
    setFixedSize(px(layout.client.width()), px(layout.client.height()));

    l13 = named(new QLineEdit(this), QStringLiteral("l13"));
    l13->setGeometry(fromTwips(layout.status));
    l13->setReadOnly(true);
    l13->setFrame(false);
    l13->setFocusPolicy(Qt::NoFocus);
    l13->setAccessibleName(QStringLiteral("Status"));
    QPalette grey = l13->palette();
    grey.setColor(QPalette::Base, kStatusGrey);
    l13->setPalette(grey);

    l12 = named(new QLabel(this), QStringLiteral("l12"));
    l12->setGeometry(fromTwips(layout.barFrame));
    l12->setFrameShape(QFrame::Box);
    l12->hide();
    l11 = named(new QLabel(this), QStringLiteral("l11"));
    l11->setGeometry(fromTwips(layout.bar));
    l11->setAutoFillBackground(true);
    QPalette blue = l11->palette();
    blue.setColor(QPalette::Window, kBarBlue);
    l11->setPalette(blue);
    l11->setAccessibleName(QStringLiteral("Progress"));
    l11->hide();
    barFull_ = l11->width();

    Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("&Select All"), layout.selectAll);
    Command5 = button(this, QStringLiteral("Command5"), QStringLiteral("&Deselect All"), layout.deselectAll);

    filelist = named(new QListWidget(this), QStringLiteral("filelist"));
    filelist->setGeometry(fromTwips(layout.teams));
    // Each click or the space bar ticks or unticks one team.
    filelist->setSelectionMode(QAbstractItemView::MultiSelection);

    Drive1 = named(new QComboBox(this), QStringLiteral("Drive1"));
    // Its size hint is then the width its longest place name needs.
    Drive1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QRect places = fromTwips(layout.places);
    Drive1->setGeometry(places.x(), places.y(), places.width(), Drive1->sizeHint().height());
    folderList = named(new QListWidget(this), folderListName);
    folderList->setGeometry(fromTwips(layout.folders));
    folderList->setSelectionMode(QAbstractItemView::SingleSelection);
    folderList->installEventFilter(this);

    Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("E&xit"), layout.exit);

    connect(Command4, &QPushButton::clicked, this, &TeamCopyDialog::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &TeamCopyDialog::Command5_Click);
    connect(Command3, &QPushButton::clicked, this, &TeamCopyDialog::Command3_Click);
    closeOnEscape(Command3);
    connect(Drive1, &QComboBox::currentIndexChanged, this, &TeamCopyDialog::Drive1_Change);
}

void TeamCopyDialog::Command4_Click() { filelist->selectAll(); }

void TeamCopyDialog::Command5_Click() { filelist->clearSelection(); }

void TeamCopyDialog::Command3_Click() { unloadSelf(); }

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
    app.platform.messages().message(QStringLiteral("Please insert disk in Drive A:.."), QString(), MsgButtons::OK,
                                    MsgIcon::None);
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

void TeamCopyDialog::startRun(QPushButton* start, int entries) {
    showBusy();
    l12->show();
    l11->show();
    start->hide();
    Command3->hide();
    entries_ = std::max(entries, 1);
    l11->resize(0, l11->height());
}

void TeamCopyDialog::showBar(int entries, double part) {
    const int width = qRound(barFull_ * (entries + std::clamp(part, 0.0, 1.0)) / entries_);
    if (width == l11->width()) return;
    l11->resize(width, l11->height());
    l11->repaint();
}

void TeamCopyDialog::showStatus(const QString& text) {
    l13->setText(text);
    l13->repaint();
}

CopyProgress TeamCopyDialog::barThrough(int row) {
    return [this, row](int done, int total) { showBar(row, total > 0 ? static_cast<double>(done) / total : 1.0); };
}

void TeamCopyDialog::endRun(bool focusMain) {
    busy_.reset();
    App& a = app;
    unloadSelf();
    if (focusMain) focusMainWindow(a);
}

}  // namespace kv
