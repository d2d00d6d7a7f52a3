#pragma once
// The Graph Image window `frmimage`: a saved graph picture at its own size, centred across the
// window and clipped when wider; "Select Graph" picks another, "Ok" closes. It closes when
// another window of the program becomes active.
#include "shell/window.h"

class QLabel;
class QPixmap;
class QPushButton;

namespace kv {

class ImageViewer : public Window {
    Q_OBJECT
public:
    explicit ImageViewer(App& app);

    void Command1_Click();  // Ok
    void Command2_Click();  // Select Graph

    // The picture in Image1 at its own size, centred across the window (top unchanged), the
    // caption its path.
    void showPicture(const QString& path, const QPixmap& picture);

    // The design size, whatever the picture: it opens at that size and is never fitted to it.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* Image1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
};

// Shows the picture file in the Graph Image window, loading the window when needed, and makes
// the window visible. False, with the window left as it was, when the picture cannot be read.
bool ShowGraphImage(App& app, const QString& path);

}  // namespace kv
