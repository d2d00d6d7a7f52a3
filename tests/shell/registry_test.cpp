/*
 * Exercises the window registry and the trigger label. Windows are registered by name with a
 * factory, loaded on first reach or on a control lookup, and unloaded through their Form_Unload
 * handler. Values kept by type under a window's name outlive those unloads. UnloadOtherForms keeps
 * the main window and one named window. A TriggerLabel raises its caption by one on each bump and
 * emits changed, while setting the caption it already holds emits nothing.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "shell/trigger_label.h"
#include "support/journey.h"

using namespace kv;
using kv::test::AppFixture;

namespace {

// A window that counts its handlers and keeps one value across unloads.
struct Counts {
    // Kept in the registry under the window's name, not in the window, so the counts survive
    // unloading and reloading.
    int loads = 0, unloads = 0;
};

class ProbeWindow : public Window {
public:
    ProbeWindow(App& a, const QString& name) : Window(a, name) {
        auto* l = new QLabel("probe", this);
        l->setObjectName("lblProbe");
    }
    // Looked up by formName(), so each probe counts under the name it was built with.
    void Form_Load() override { ++app.windows.vars<Counts>(formName()).loads; }
    void Form_Unload() override { ++app.windows.vars<Counts>(formName()).unloads; }
};

}  // namespace

TEST(WindowRegistry, ReachingLoadsOnceAndUnloadingRunsTheHandler) {
    AppFixture f;
    WindowRegistry& r = f.app->windows;
    r.add("frmProbe", WindowKind::TopLevel, [](App& a) { return new ProbeWindow(a, "frmProbe"); });
    EXPECT_FALSE(r.isLoaded("frmProbe"));
    // Asking for a control loads the window without a separate reach.
    QLabel* l = r.control<QLabel>("frmProbe", "lblProbe");
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(r.isLoaded("frmProbe"));
    EXPECT_FALSE(r.reach("frmProbe").isVisible());  // a top-level window stays hidden
    r.reach("frmProbe");
    EXPECT_EQ(r.vars<Counts>("frmProbe").loads, 1);
    r.unload("frmProbe");
    EXPECT_FALSE(r.isLoaded("frmProbe"));
    EXPECT_EQ(r.vars<Counts>("frmProbe").unloads, 1);
    r.unload("frmProbe");  // not loaded: nothing runs
    EXPECT_EQ(r.vars<Counts>("frmProbe").unloads, 1);
    r.reach("frmProbe");
    EXPECT_EQ(r.vars<Counts>("frmProbe").loads, 2);  // the value outlived the unload
}

TEST(WindowRegistry, AWindowKeepsOneValueOfEachTypeApart) {
    AppFixture f;
    WindowRegistry& r = f.app->windows;
    struct Hooks {
        QString text;
    };
    r.vars<Counts>("frmProbe").loads = 4;
    r.vars<Hooks>("frmProbe").text = QStringLiteral("kept");
    EXPECT_EQ(r.vars<Counts>("frmProbe").loads, 4);
    EXPECT_EQ(r.vars<Hooks>("frmProbe").text, "kept");
    EXPECT_EQ(r.vars<Counts>("frmOther").loads, 0);
}

TEST(WindowRegistry, UnloadOtherFormsKeepsTheMainWindowAndTheNamedOne) {
    AppFixture f;
    WindowRegistry& r = f.app->windows;
    // n is captured by value because the factory runs later, on reach.
    for (const char* n : {"a", "b", "c"}) r.add(n, WindowKind::TopLevel, [n](App& a) { return new ProbeWindow(a, n); });
    r.reach("MDIForm1");
    for (const char* n : {"a", "b", "c"}) r.reach(n);
    EXPECT_EQ(r.loadedNames(), (QStringList{"MDIForm1", "a", "b", "c"}));
    UnloadOtherForms(*f.app, "b");
    EXPECT_EQ(r.loadedNames(), (QStringList{"MDIForm1", "b"}));
    UnloadOtherForms(*f.app, "B");  // names compare exactly
    EXPECT_EQ(r.loadedNames(), QStringList{"MDIForm1"});
}

TEST(TriggerLabel, BumpRunsTheHandlerOncePerBump) {
    TriggerLabel t("Label14");
    int runs = 0;
    QObject::connect(&t, &TriggerLabel::changed, [&] { ++runs; });
    // The first bump makes the caption 2 and the next makes it 3; changed fires once for each
    // bump.
    t.bump();
    EXPECT_EQ(t.text(), "2");
    EXPECT_EQ(runs, 1);
    t.bump();
    EXPECT_EQ(t.text(), "3");
    EXPECT_EQ(runs, 2);
    t.setCaption("3");  // the caption it holds: no change
    EXPECT_EQ(runs, 2);
}
