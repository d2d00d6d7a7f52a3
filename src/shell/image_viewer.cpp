#include "shell/image_viewer.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "shell/app.h"
#include "shell/report_viewer.h"
#include "teamdata/text.h"

namespace kv {

namespace {

// The design client area, 11325 by 7800 twips.
constexpr int kWidth = 755;
constexpr int kHeight = 520;
constexpr int kMargin = 8;

}  // namespace

ImageViewer::ImageViewer(App& a) : Window(a, win::ImageViewer) {
    // Leaving the program for a page opened elsewhere keeps it open.
    setCloseRule(CloseRule::CloseForOtherWindow);
    setWindowTitle(QStringLiteral("Graph Image"));
    resize(sizeHint());

    // Not stretched and outside any layout: the picture keeps its size and may run past the edges.
    Image1 = named(new QLabel(this), QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Graph Image"));
    Image1->move(0, 0);
    Image1->resize(0, 0);

    Command2 = named(new QPushButton(QStringLiteral("&Select Graph"), this), QStringLiteral("Command2"));
    Command1 = named(new QPushButton(QStringLiteral("&Ok"), this), QStringLiteral("Command1"));
    Command1->setDefault(true);
    for (QPushButton* b : {Command2, Command1}) b->resize(b->sizeHint().expandedTo(QSize(96, 0)));
    setTabOrder(Command2, Command1);

    connect(Command1, &QPushButton::clicked, this, &ImageViewer::Command1_Click);
    closeOnEscape(Command1);
    connect(Command2, &QPushButton::clicked, this, &ImageViewer::Command2_Click);
}

QSize ImageViewer::sizeHint() const { return {kWidth, kHeight}; }

void ImageViewer::resizeEvent(QResizeEvent* event) {
    // The buttons stay in the bottom right corner, over any picture.
    const int top = height() - Command1->height() - kMargin;
    Command1->move(width() - Command1->width() - kMargin, top);
    Command2->move(Command1->x() - Command2->width() - kMargin, top);
    Command2->raise();
    Command1->raise();
    Window::resizeEvent(event);
}

void ImageViewer::Command1_Click() { unloadSelf(); }

void ImageViewer::Command2_Click() {
    BusyPointer busy(this);
    OpenReportFile(app, QStringLiteral("Graph Files (*.jpg)|*.jpg|"));
}

void ImageViewer::showPicture(const QString& path, const QPixmap& picture) {
    setWindowTitle(path);
    Image1->setPixmap(picture);
    Image1->resize(picture.size());
    Image1->setAccessibleDescription(path);
    Image1->move((width() - Image1->width()) / 2, Image1->y());
    Image1->lower();
}

bool ShowGraphImage(App& app, const QString& file) {
    const QString path = trimBlanks(file);
    QPixmap picture;
    if (!picture.load(path)) return false;
    // Shown first: opening may still settle the window's size, which the centring needs.
    app.windows.show(win::ImageViewer);
    app.windows.reach<ImageViewer>(win::ImageViewer).showPicture(path, picture);
    return true;
}

}  // namespace kv
