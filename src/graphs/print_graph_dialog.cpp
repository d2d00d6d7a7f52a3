/*
 * Prints the chart of the graph window that opened it, or has that window save it, then closes.
 * source() picks the player or the team graph from GraphPrintFromPlayer. Form_Load closes the
 * dialog when that window isn't loaded, and otherwise ties the dialog's life to it. Printing runs
 * a printout whose body moves down a few lines and hands the graph's chart to PrintMetafile, which
 * fits the chart's box to the page. Saving only bumps the graph's hidden Label1 trigger.
 */
#include "graphs/print_graph_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "graphs/chart_widget.h"
#include "shell/app.h"
#include "shell/print_frame.h"
#include "shell/trigger_label.h"

namespace kv {

namespace {

// The chart's place on the page, in dots of a 300-dot-per-inch printer.
constexpr double kDotsPerInch = 300;
constexpr double kChartLeft = 187;
constexpr double kChartWidth = 2280;
constexpr double kChartHeight = 2200;
// The number the failure message gives: a printer error.
constexpr int kPrinterError = 482;

// Converts dots to twips through inches: the 2280-dot width is 2280 / 300 = 7.6 inches, which is
// then multiplied by PrintSurface::TwipsPerInch.
double dotsToTwips(double dots) { return dots / kDotsPerInch * PrintSurface::TwipsPerInch; }

}  // namespace

void PrintMetafile(App& app, PrintSurface& surface, const ChartWidget& chart) {
    surface.print(QStringLiteral(" "));
    // The page size is read after the switch to pixel scale and converted to twips, so it is in
    // the same unit as the box below.
    surface.setScaleMode(ScaleMode::Pixels);
    const double pageWidth = surface.toTwips(surface.scaleWidth());
    const double pageHeight = surface.toTwips(surface.scaleHeight());
    // Each edge is clamped to the page. Left and top never pass the page's width or height, and
    // width and height shrink to what remains, so the box never runs off the right or bottom edge.
    // A current line at the page bottom gives a height of 0.
    const double left = std::min(dotsToTwips(kChartLeft), pageWidth);
    const double top = std::min(surface.toTwips(surface.currentY()), pageHeight);
    const QRectF place(left, top, std::min(dotsToTwips(kChartWidth), pageWidth - left),
                       std::min(dotsToTwips(kChartHeight), pageHeight - top));
    // The message carries kPrinterError whatever made printInto fail.
    if (!chart.printInto(surface, place)) {
        app.messages().message(QStringLiteral("Function PrintMetafile has failed with error number ") +
                                   QString::number(kPrinterError) + QStringLiteral(" - recheck your parameters"),
                               QString(), MsgButtons::OK, MsgIcon::None);
    }
}

PrintGraphDialog::PrintGraphDialog(App& a) : Window(a, win::SaveGraph) {
    setCloseRule(CloseRule::CloseForOtherWindow);
    setWindowTitle(QStringLiteral("Print Graph"));

    auto* layout = new QVBoxLayout(this);
    Frame1 = named(new QGroupBox(this), QStringLiteral("Frame1"));
    Frame1->setAccessibleName(QStringLiteral("Print to"));
    auto* options = new QVBoxLayout(Frame1);
    Option1[1] = named(new QRadioButton(QStringLiteral("&Save Graph as Image file(*.jpg)"), Frame1),
                       QStringLiteral("Option1"), 1);
    Option1[0] = named(new QRadioButton(QStringLiteral("P&rinter"), Frame1), QStringLiteral("Option1"), 0);
    options->addWidget(Option1[0]);
    options->addWidget(Option1[1]);
    for (QRadioButton* o : Option1) o->setAccessibleName(QString(o->text()).remove(u'&'));
    layout->addWidget(Frame1);
    auto* buttons = new QHBoxLayout;
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), this), QStringLiteral("cmdPrint"));
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("cmdCancel"));
    cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
    cmdPrint->setAccessibleName(QStringLiteral("Print"));
    cmdPrint->setDefault(true);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    setTabOrder(cmdCancel, cmdPrint);
    setTabOrder(cmdPrint, Option1[1]);
    setTabOrder(Option1[1], Option1[0]);
    // This is checked before the toggled signals are connected, so Option1_Click doesn't run here
    // and cmdPrint keeps its &Print caption.
    Option1[0]->setChecked(true);

    for (int i = 0; i < 2; ++i) {
        // Only the button that turns on calls Option1_Click, so a switch runs it once and not
        // again for the button turning off.
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) Option1_Click(i);
        });
    }
    connect(cmdPrint, &QPushButton::clicked, this, &PrintGraphDialog::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &PrintGraphDialog::cmdCancel_Click);
    closeOnEscape(cmdCancel);
}

Window* PrintGraphDialog::source() const {
    return app.windows.loaded(app.state.GraphPrintFromPlayer != 0 ? win::PlayerGraph : win::TeamGraph);
}

void PrintGraphDialog::Form_Load() {
    // The flag is set first: the team graph's Form_Deactivate keeps that window open while the
    // flag is nonzero, so opening this dialog doesn't close the graph it serves.
    app.state.GraphPrintOpen = 1;
    // It serves one graph: without it there is nothing to print, and it closes with it.
    Window* graph = source();
    if (!graph) {
        // The unload is queued so it runs after Form_Load returns; the check skips it if the
        // dialog was already closed or replaced by then.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (app.windows.loaded(win::SaveGraph) == this) unloadSelf();
            },
            Qt::QueuedConnection);
        return;
    }
    connect(graph, &QObject::destroyed, this, [this] {
        if (app.windows.loaded(win::SaveGraph) == this) unloadSelf();
    });
}

void PrintGraphDialog::Option1_Click(int index) {
    cmdPrint->setText(index == 0 ? QStringLiteral("Print") : QStringLiteral("Save"));
    cmdPrint->setAccessibleName(cmdPrint->text());
}

void PrintGraphDialog::cmdPrint_Click() {
    Window* graph = source();
    if (graph && Option1[0]->isChecked()) {
        // The chart is found by its object name among the graph's children. Without it nothing is
        // printed, but the dialog still closes below.
        if (auto* chart = graph->findChild<ChartWidget*>(QStringLiteral("grfDif"))) {
            PrintJob job{this, graph->windowTitle()};
            job.stamp = printing::StampStats;
            job.unloadsPrintWindow = false;
            job.bodyReportsFailures = true;
            RunPrintout(app, job, [&](PrintSurface& s) {
                // Three lines in the starting scale and two in pixels move the current line down
                // before PrintMetafile reads currentY as the chart's top.
                for (int i = 0; i < 3; ++i) s.print();
                s.setScaleMode(ScaleMode::Pixels);
                for (int i = 0; i < 2; ++i) s.print();
                PrintMetafile(app, s, *chart);
            });
        }
    } else if (graph && Option1[1]->isChecked()) {
        // The graph saves itself; its dialog opens while this one is still open.
        if (auto* trigger = graph->findChild<TriggerLabel*>(QStringLiteral("Label1"))) trigger->bump();
    }
    // The save dialog may already have closed this window when it became active, so the dialog
    // unloads only if it is still the loaded print dialog.
    if (app.windows.loaded(win::SaveGraph) == this) unloadSelf();
}

void PrintGraphDialog::cmdCancel_Click() { unloadSelf(); }

}  // namespace kv
