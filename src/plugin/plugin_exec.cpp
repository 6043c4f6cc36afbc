#include "engine/enginetimings.h"
#include "plugin/equelt.h"

namespace
{
// Once, when the receiver loads the plug-in: test runs of the box may shorten
// the engine's waits through the box's environment.
[[maybe_unused]] const bool timingsRead = (applyEngineTimingsFromEnvironment(), true);
} // namespace

// The receiver calls this once on its GUI thread; the argument is not used. The
// main window runs modally until Exit or the timer guard closes it.
extern "C" __attribute__((visibility("default"))) int plugin_exec(void *)
{
	eQUELT dlg;
	dlg.show();
	dlg.exec();
	dlg.hide();
	return 0;
}
