#include "shell/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "shell/app.h"
#include "shell/caption_label.h"
#include "shell/notes_box.h"
#include "shell/startup.h"

namespace kv {

namespace {

const QString kNotice = QStringLiteral(
    "Warning: this computer program is protected by copyright law and international treaties. "
    "Unauthorised reproduction or distribution of this program, or any portion of it, may result "
    "in severe civil and criminal penalties, and will be prosecuted to the maximum extent possible "
    "under the law.");

// Draws a sunken horizontal rule at height y, 12 pixels in from each side. It reads the parent's
// width, so the parent must already have its final size; the constructor calls setFixedSize before
// it.
QFrame* line(QWidget* parent, const char* name, int y) {
    auto* l = new QFrame(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    l->setGeometry(12, y, parent->width() - 24, 4);
    hideFromScreenReaders(l);
    return l;
}

}  // namespace

AboutBox::AboutBox(App& a) : Window(a, win::About) {
    setCloseRule(CloseRule::CloseOnDeactivate);
    setWindowTitle(QStringLiteral("About Korvane2000"));
    setFixedSize(460, 450);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap pic = splashPicture(SplashStatus::None);
    Image1->setPixmap(pic);
    Image1->setAccessibleName(QStringLiteral("Korvane"));
    Image1->setGeometry(0, 12, pic.width(), pic.height());

    line(this, "Line1", 258);

    auto* Text1 = new NotesBox(this);
    Text1->setPlainText(kNotice);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    nameControl(Text1, QStringLiteral("Notice"));
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setGeometry(12, 270, width() - 24, 110);

    line(this, "Line2", 390);

    auto* Command1 = new QPushButton(QStringLiteral("&Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(width() - 112, 404, 100, 32);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &AboutBox::Command1_Click);
    closeOnEscape(Command1);
}

void AboutBox::Form_Load() {
    // Clears any minimised or maximised state, so the window shows at its fixed size.
    setWindowState(Qt::WindowNoState);
    // A little left of centre: 40 % of the spare width lies to the picture's left.
    Image1->move(static_cast<int>((width() - Image1->width()) / 2.5), Image1->y());
}

void AboutBox::Command1_Click() {
    // The main window is enabled only if it is loaded, and this happens before the box unloads
    // itself.
    if (Window* main = app.windows.loaded(win::Main)) main->setEnabled(true);
    unloadSelf();
}

}  // namespace kv
