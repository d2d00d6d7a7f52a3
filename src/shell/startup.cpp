#include "shell/startup.h"

#include "shell/app.h"

namespace kv {

StartupSplash::StartupSplash(App& a) : Window(a, QStringLiteral("Form2")) {}

}  // namespace kv
